/*
 * Runs a document entry window. Header fields are read-only edits filled by search buttons, each
 * keeping its key beside its text. The lines grid shows a read-only qryTemp that is rebuilt from
 * the document's line table after every change. Totals sit under the grid, and the amount due is
 * shown in the title bar. A grid edit goes through SetLineValue: it updates the line table, shows
 * any notice from the document, rebuilds qryTemp and recomputes the totals. Saving copies the
 * header into the document, saves it, may print a note, closes the window, and then calls OnSaved.
 */
#include "framework/EntryForm.h"

#include "documents/Document.h"
#include "documents/LineTable.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/ButtonImages.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

// Non-string values convert directly. Text is tried in Indonesian notation first, then in C
// notation. Text that neither notation parses gives 0. Examples: "1.234,5" gives 1234.5, and "abc"
// gives 0.
double ParseNumber(const QVariant &value) {
  if (value.typeId() != QMetaType::QString) return value.toDouble();
  const QString text = value.toString().trimmed();
  bool ok = false;
  double v = QLocale(QLocale::Indonesian).toDouble(text, &ok);
  if (!ok) v = text.toDouble(&ok);
  return ok ? v : 0;
}

// Closes any open window of the class first. If fill throws EOvError, the new window is deleted
// without ever being shown.
void ShowEntryWindow(const QString &className, const std::function<TfrmEntry *()> &create,
                     const std::function<void()> &onSaved, const std::function<void(TfrmEntry *)> &fill) {
  CloseFormsByClass(className, qApp, false);
  TfrmEntry *form = create();
  form->OnSaved = onSaved;
  try {
    fill(form);
  } catch (const EOvError &) {
    delete form;  // the document to open is gone: no window, no further message
    return;
  }
  form->ShowModal();
}

TfrmEntry::TfrmEntry(const QString &objectName, const QString &caption, QObject *owner, QWidget *parent)
  : TfrmTransaksi(owner, parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  SetTitle(pnlTitle, caption);
  qryTemp = new TOvDataSet(OvDB, this);
  qryTemp->setObjectName("qryTemp");
  // Arguments can't be passed through this comment sign, so note: the grid's event filter below
  // takes Enter and Delete before the grid does.
  qryTemp->SetReadOnly(true);  // lines change through SetLineValue
  SetFieldFormats(qryTemp);
  dbgTemp = new TDBGrid(pnlTrans);
  dbgTemp->setObjectName("dbgTemp");
  dbgTemp->SetDataSet(qryTemp);
  dbgTemp->installEventFilter(this);
  dbgTemp->setAccessibleName("Detail Barang");
  chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
  chkCetakNota->setObjectName("chkCetakNota");
  static_cast<QBoxLayout *>(pnlButton->layout())->insertWidget(0, chkCetakNota);
}

TfrmEntry::THeaderGroup TfrmEntry::AddHeaderGroup(const QString &caption, bool equalColumns) {
  // With equalColumns both columns get stretch 1 and split the width evenly. Otherwise each column
  // keeps its own size.
  THeaderGroup g{new QGroupBox(caption, pnlTrans), new QFormLayout, new QFormLayout};
  auto *cols = new QHBoxLayout(g.box);
  cols->addLayout(g.left, equalColumns ? 1 : 0);
  cols->addLayout(g.right, equalColumns ? 1 : 0);
  return g;
}

THeaderField TfrmEntry::AddHeaderField(QFormLayout *form, const QString &editName, const QString &label,
                                       const QString &buttonName) {
  THeaderField f;
  auto *row = new QWidget(form->parentWidget());
  auto *l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  f.edit = new QLineEdit(row);
  f.edit->setObjectName(editName);
  // The value comes only from a lookup, so the text and field.key stay in step.
  f.edit->setReadOnly(true);
  l->addWidget(f.edit);
  if (!buttonName.isEmpty()) {
    f.button = new QToolButton(row);
    f.button->setObjectName(buttonName);
    f.button->setFocusPolicy(Qt::NoFocus);  // search buttons are skipped by Tab
    SetGlyph(f.button, biSearch);
    l->addWidget(f.button);
  }
  form->addRow(label, row);
  return f;
}

TTotalControls TfrmEntry::AddTotals(QBoxLayout *body, const QString &totalColor) {
  TTotalControls t;
  auto *footer = new QHBoxLayout;
  auto *memo = new QVBoxLayout;
  auto *lblMemo = new QLabel("Memo", pnlTrans);
  memo->addWidget(lblMemo);
  t.memo = new QPlainTextEdit(pnlTrans);
  t.memo->setObjectName("Memo");
  lblMemo->setBuddy(t.memo);
  t.memo->setFixedHeight(60);
  memo->addWidget(t.memo);
  footer->addLayout(memo, 1);
  auto *sums = new QFormLayout;
  t.subTotal = new TNumberEdit("edtSubTotal", pnlTrans);
  t.subTotal->setReadOnly(true);
  sums->addRow("Subtotal", t.subTotal);
  auto *disk = new QHBoxLayout;
  t.diskPersen = new TNumberEdit("edtDiskPersen", pnlTrans);
  t.diskPersen->SetDecimals(2);
  t.diskNominal = new TNumberEdit("edtDiskNominal", pnlTrans);
  t.diskNominal->setReadOnly(true);
  t.diskNominal->setAccessibleName("Disk Nominal");
  disk->addWidget(t.diskPersen);
  disk->addWidget(t.diskNominal);
  sums->addRow("Disk %", disk);
  t.diskNilai = new TNumberEdit("edtDiskNilai", pnlTrans);
  sums->addRow("Disk Nilai", t.diskNilai);
  footer->addLayout(sums);
  body->addLayout(footer);

  // The amount due in the title bar, large on black.
  auto *title = static_cast<QHBoxLayout *>(pnlTitle->layout());
  auto *lblTotal = new QLabel("Total :", pnlTitle);
  lblTotal->setStyleSheet("color: " + totalColor + "; font: bold 16px;");
  t.total = new TNumberEdit("edtTotal", pnlTitle);
  t.total->setEnabled(false);
  lblTotal->setBuddy(t.total);
  t.total->setFixedWidth(200);
  t.total->setAlignment(Qt::AlignRight);
  t.total->setStyleSheet("background: black; color: " + totalColor + "; font: bold 18px;");
  // Each insert goes just before the last item, so both widgets end up before the close button, in
  // order. Example: [caption, close] becomes [caption, lblTotal, close], then [caption, lblTotal,
  // total, close].
  title->insertWidget(title->count() - 1, lblTotal);  // left of the close button
  title->insertWidget(title->count() - 1, t.total);
  // Only a change to the percentage or to the discount amount recomputes the totals. Subtotal and
  // nominal are read-only.
  for (TNumberEdit *e : {t.diskPersen, t.diskNilai})
    connect(e, &TNumberEdit::valueChanged, this, [this] { RunGuarded([this] { HitungTotal(); }); });
  return t;
}

void TfrmEntry::OnClick(const THeaderField &field, std::function<void()> handler) {
  connect(field.button, &QToolButton::clicked, this, [handler = std::move(handler)] { RunGuarded(handler); });
}

TLineTable &TfrmEntry::Lines() const { return m_document->Lines(); }

const TDocumentDef &TfrmEntry::DocumentKind() const { return m_document->Def(); }

void TfrmEntry::CheckRequired(const THeaderField &field, const QString &caption) {
  ::CheckRequired(field.edit, caption, field.edit->text().trimmed().isEmpty());
}

void TfrmEntry::RefuseItem() {
  ShowWarning("Data tidak ditemukan");
  // Redraws the lines as the document holds them, then aborts the caller's step.
  RefreshTemp();
  Abort();
}

void TfrmEntry::RequireLines(bool present, const QString &message) {
  if (present) return;
  dbgTemp->setFocus();
  ShowWarning(message, true);
}

void TfrmEntry::SetHeader(THeaderField &field, const THeaderChoice &choice) {
  // A null key means nothing was picked, and the field keeps its value.
  if (!choice.key.isNull()) SetHeader(field, choice.key, choice.text);
}

void TfrmEntry::OnLookup(THeaderField &field, THeaderLookup lookup) {
  // The field is captured by reference, so it must outlive the button's clicks. The lookup
  // receives the field's current text.
  OnClick(field, [this, &field, lookup = std::move(lookup)] {
    SetHeader(field, lookup(field.edit->text()));
  });
}

void TfrmEntry::SetHeader(THeaderField &field, const QVariant &key, const QString &text) {
  field.key = key;
  field.edit->setText(text);
}

void TfrmEntry::RefreshTemp() {
  // Keeps a blank last line for typing the next item code before the grid is queried again.
  Lines().EnsureBlankLine();
  qryTemp->SetSQL(Lines().SelectSQL());
  RefreshData(qryTemp, 0);
}

void TfrmEntry::ResetTransaksi() {
  // Replaces the document with an empty one dated today.
  ShowDocument([this] { m_document->Reset(QDate::currentDate()); });
}

void TfrmEntry::ShowDocument(const std::function<void()> &fill) {
  try {
    fill();
  } catch (const EOvError &) {
    // On failure the grid is still rebuilt from the line table, so it does not show stale lines,
    // and the error goes on to the caller. The header, lines and totals are refreshed only after a
    // successful fill.
    RefreshTemp();
    throw;
  }
  DocumentToHeader();
  RefreshTemp();
  HitungTotal();
}

void TfrmEntry::SetLineValue(int row, const QString &field, const QVariant &value) {
  // Lines are addressed by their key, not by their row. A code goes to the item search with
  // trimmed text. Float fields pass through ParseNumber, so "2,5" is stored as 2.5.
  const QVariant key = qryTemp->Value(row, Lines().KeyColumn());
  if (field.compare("kodebarang", Qt::CaseInsensitive) == 0) {
    PilihBarang(key, value.toString().trimmed());
  } else {
    const bool number = qryTemp->Field(qryTemp->FieldIndex(field)).kind == NFieldKind::fkFloat;
    Lines().Update(key, {field}, {number ? QVariant(ParseNumber(value)) : value});
    const QString notice = m_document->LineChanged(key, field.toLower());
    if (!notice.isEmpty()) ShowWarning(notice);
  }
  RefreshTemp();
  HitungTotal();
}

void TfrmEntry::DeleteLine(int row) {
  // Rows out of range and the blank entry line, which has no code, are ignored, so the entry line
  // stays.
  if (row < 0 || row >= qryTemp->RecordCount() || qryTemp->Value(row, "kodebarang").toString().isEmpty()) return;
  Lines().Delete(qryTemp->Value(row, Lines().KeyColumn()));
  RefreshData(qryTemp, 2);
  HitungTotal();
}

void TfrmEntry::btnSimpanClick() {
  CheckHeader();
  SaveAndClose();
}

void TfrmEntry::SaveAndClose() {
  HeaderToDocument();
  const QString number = m_document->Save();
  ShowInfo("Data telah disimpan.");
  if (chkCetakNota->isChecked()) {
    // A failed print only warns; the document is already saved.
    try {
      CetakNota(m_document->Def().kind, number, 0);
    } catch (const std::exception &e) {
      ShowWarning("Tidak bisa mencetak nota\r\nPesan kesalahan : " + QString::fromStdString(e.what()));
    }
  }
  // The callback is copied to a local before Close, so it is called without reading the window's
  // member after closing.
  const auto saved = OnSaved;
  Close(QDialog::Accepted);
  if (saved) saved();
}

void TfrmEntry::dbgTempEnter() {
  const QModelIndex at = dbgTemp->currentIndex();
  if (!at.isValid()) return;
  const QString field = dbgTemp->ColumnFieldName(at.column());
  // A blank code opens the item search for the line.
  if (field.compare("kodebarang", Qt::CaseInsensitive) == 0 &&
      qryTemp->Value(at.row(), "kodebarang").toString().trimmed().isEmpty()) {
    // Searches the item for the blank line, then rebuilds the grid, which adds a new blank line
    // below it.
    PilihBarang(qryTemp->Value(at.row(), Lines().KeyColumn()), {});
    RefreshTemp();
    HitungTotal();
    // The filled line sits just above the new blank one; its quantity comes next.
    const int qty = dbgTemp->ColumnOfField("qty");
    // Example: three records after the search, two filled plus the new blank one, give row 1, the
    // line just filled. With a single record the row stays 0.
    dbgTemp->setCurrentIndex(dbgTemp->model()->index(std::max(0, qryTemp->RecordCount() - 2), qty));
    return;
  }
  const auto move = m_enterMoves.constFind(field.toLower());
  if (move != m_enterMoves.constEnd()) {
    // A mapped field jumps to its target field, either on the same line or on the next one. The
    // next line is capped at the last row.
    const int row = move->nextLine ? std::min(at.row() + 1, qryTemp->RecordCount() - 1) : at.row();
    dbgTemp->setCurrentIndex(dbgTemp->model()->index(row, dbgTemp->ColumnOfField(move->field)));
    return;
  }
  // Otherwise to the next editable column, and from the last one to the next line's code.
  for (int c = at.column() + 1; c < dbgTemp->ColumnCount(); ++c)
    if (dbgTemp->Model()->IsEditable(c)) {
      dbgTemp->setCurrentIndex(dbgTemp->model()->index(at.row(), c));
      return;
    }
  // From the last editable column the walk goes to the next line's code. On the last row it stays
  // on that row.
  const int next = std::min(at.row() + 1, qryTemp->RecordCount() - 1);
  dbgTemp->setCurrentIndex(dbgTemp->model()->index(next, dbgTemp->ColumnOfField("kodebarang")));
}

bool TfrmEntry::eventFilter(QObject *watched, QEvent *event) {
  if (watched == dbgTemp && event->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
       static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)) {
    // Enter in a cell's editor hands the typed value over first; the walk goes on from the cell
    // as the document has it then, and stops when the value was refused.
    RunGuarded([this] {
      // CommitEdit false means the typed value was refused. EnterStep true means a descendant has
      // already taken this step.
      if (dbgTemp->CommitEdit() && !EnterStep()) dbgTempEnter();
    });
    // Typing goes on in the lines, also after a search window closed (the window is asked to be the
    // active one again where the window manager left no window active).
    dbgTemp->setFocus();
    if (!isActiveWindow()) activateWindow();
    return true;
  }
  // Delete removes the current line (no question asked); while a cell is edited its editor has
  // the keys.
  if (watched == dbgTemp && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
    // The key is eaten even when DeleteLine ignores the row.
    RunGuarded([this] { DeleteLine(dbgTemp->currentIndex().row()); });
    return true;
  }
  return TfrmTransaksi::eventFilter(watched, event);
}
