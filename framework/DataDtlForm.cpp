/*
 * Builds the editing panel beside the list of TfrmData and keeps its controls and the list query's
 * current row in step. Each AddField creates a control, puts it in a form row and records a
 * binding of control to column. loadControls copies the row into every bound control while
 * m_loading is set. The change signals connected in bind write a control back through writeControl
 * only while that flag is clear and a row is inserted or edited. dsDaftarStateChange switches the
 * panel between browsing and editing and swaps date edits for their pickers, and PostEdit runs
 * qryDaftarBeforePost's checks, posts, then reads the list again.
 */
#include "framework/DataDtlForm.h"

#include "data/AppPaths.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TextLimits.h"
#include "framework/BaseForm.h"
#include "framework/DBGrid.h"
#include "framework/InputNames.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <mysqld_error.h>
#include <optional>

// Defined outside the anonymous namespace so the header's extern declaration links to it.
const QColor EditingColor(255, 251, 240);

namespace {

// Dynamic property that marks the tool buttons SetEditMode enables only while editing;
// AddSearchButton sets it.
const char *const SearchButtonProperty = "detailSearchButton";
// Dynamic property that makes eventFilter turn a plain Enter into a move to the next control;
// memos get it, together with this form as their event filter.
const char *const EnterMovesOnProperty = "detailEnterMovesOn";

// Only the Base role changes, the background of text entry areas; leaving editing restores the
// application palette's Base, not the control's earlier colour.
void setBase(QWidget *control, bool editing) {
  QPalette p = control->palette();
  p.setColor(QPalette::Base, editing ? EditingColor : QApplication::palette().color(QPalette::Base));
  control->setPalette(p);
}

// The value typed into a control as the column holds it: numbers for numeric columns, null for
// an empty text.
QVariant columnValue(const TOvDataSet *dataSet, const QString &field, const QString &text) {
  if (text.isEmpty()) return QVariant();
  // The column's kind, found by field name in the list query, decides the conversion.
  const NFieldKind kind = dataSet->Field(dataSet->FieldIndex(field)).kind;
  bool ok = false;
  if (kind == NFieldKind::fkInteger) {
    // A text that is not a whole number, such as "12a" or "1.5", becomes null rather than a
    // partial value.
    const qlonglong n = text.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
  }
  if (kind == NFieldKind::fkFloat) {
    // A comma separator is accepted: "1,5" becomes "1.5" and then 1.5. Columns of any other kind
    // keep the text as typed.
    const double x = QString(text).replace(',', '.').toDouble(&ok);
    return ok ? QVariant(x) : QVariant();
  }
  return text;
}

// The text a control holds for its column; null for controls that hold no typed text.
std::optional<QString> typedText(const QWidget *control) {
  // Checked first so a number edit is left out even if it would also cast to QLineEdit.
  if (qobject_cast<const TNumberEdit *>(control)) return std::nullopt;
  if (auto *edit = qobject_cast<const QLineEdit *>(control)) return edit->text();
  if (auto *memo = qobject_cast<const QPlainTextEdit *>(control)) return memo->toPlainText();
  // Only an editable combo holds typed text; a pick list's text comes from its items.
  if (auto *combo = qobject_cast<const QComboBox *>(control); combo && combo->isEditable()) return combo->currentText();
  return std::nullopt;
}

QDate today() {
  // The server's clock when the database module holds a valid one, otherwise the local date;
  // pickers show it for empty fields.
  return OvDB && OvDB->ServerTime.isValid() ? OvDB->ServerTime.date() : QDate::currentDate();
}

}  // namespace

void SetEditMode(QWidget *container, bool editing) {
  // findChildren is recursive, so controls inside the row widgets and any nested containers are
  // reached.
  for (QWidget *w : container->findChildren<QWidget *>()) {
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
      if (qobject_cast<QComboBox *>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
        continue;  // the text part of a combo box or date picker follows its owner
      // A disabled edit, such as one from AddDisplayField, keeps its colour and stays read-only in
      // both modes.
      if (edit->isEnabled()) setBase(edit, editing);
      edit->setReadOnly(!editing || !edit->isEnabled());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
      if (memo->isEnabled()) setBase(memo, editing);
      memo->setReadOnly(!editing || !memo->isEnabled());
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
      // Check boxes and combos have no read-only state, so they are disabled while browsing
      // instead.
      setBase(check, editing);
      check->setEnabled(editing);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
      setBase(combo, editing);
      combo->setEnabled(editing);
    } else if (auto *button = qobject_cast<QToolButton *>(w); button && button->property(SearchButtonProperty).toBool()) {
      button->setEnabled(editing);
    }
  }
}

// Builds pnlDetail as a fixed-width column: the form panel above, the post/cancel panel below
// taking the remaining height.
TfrmDataDtl::TfrmDataDtl(QObject *owner, QWidget *parent) : TfrmData(owner, parent) {
  pnlDetail = new TPanel("pnlDetail", pnlData);
  pnlDetail->setFixedWidth(344);
  pnlDetail->setFrameStyle(QFrame::StyledPanel);
  auto *detail = new QVBoxLayout(pnlDetail);
  detail->setContentsMargins(0, 0, 0, 0);
  detail->setSpacing(0);
  pnlDtl = new TPanel("pnlDtl", pnlDetail);
  m_form = new QFormLayout(pnlDtl);
  m_form->setContentsMargins(8, 8, 8, 8);
  m_form->setLabelAlignment(Qt::AlignLeft);
  m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  pnlPostCancel = new TPanel("pnlPostCancel", pnlDetail);
  pnlPostCancel->setMinimumHeight(43);
  detail->addWidget(pnlDtl);
  detail->addWidget(pnlPostCancel, 1);
  // The cast relies on pnlData having a horizontal box layout, so the panel is added after the
  // list.
  static_cast<QHBoxLayout *>(pnlData->layout())->addWidget(pnlDetail);

  // Both actions call the virtual PostEdit and CancelEdit, so descendants' overrides run from the
  // buttons and from Ctrl+S.
  _Post = NewAction("_Post", "Simpan", biOK, {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { PostEdit(); });
  _CancelEdit = NewAction("_CancelEdit", "Batal", biCancel, {}, [this] { CancelEdit(); });
  // Icon-only 33 by 33 buttons placed by hand rather than by a layout; layoutPostCancel moves
  // them.
  auto makeButton = [this](const QString &name, QAction *action) {
    auto *b = new QToolButton(pnlPostCancel);
    b->setObjectName(name);
    b->setDefaultAction(action);
    b->setToolTip(action->text());
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFixedSize(33, 33);
    return b;
  };
  btnPost = makeButton("btnPost", _Post);
  btnCancel = makeButton("btnCancel", _CancelEdit);
  SetGlyph(btnPost, biOK);
  SetGlyph(btnCancel, biCancel);
  // Resize events of both panels reach eventFilter: one repositions the buttons, the other widens
  // pnlButton.
  pnlPostCancel->installEventFilter(this);
  pnlDetail->installEventFilter(this);
  // Length limits need the query's fields, so they are applied again each time the query signals
  // resetDone.
  connect(qryDaftar, &TOvDataSet::resetDone, this, [this] { limitTextLengths(); });
  layoutPostCancel();
  // Sets the initial enabled and visible states just as any later state change would.
  dsDaftarStateChange();
}

TfrmDataDtl::~TfrmDataDtl() = default;

void TfrmDataDtl::SetDetailVisible(bool value) {
  DetailVisible = value;
  // The panel stays shown while editing even when hidden for browsing; dsDaftarStateChange applies
  // the same rule.
  pnlDetail->setVisible(value || editing());
}

void TfrmDataDtl::SetTitleOf(const QString &caption, const QString &actionName) {
  setWindowTitle(caption);
  QMainWindow *main = MainForm();
  // With no main window or no action of that name, SetTitleAction receives null.
  SetTitleAction(main ? main->findChild<QAction *>(actionName) : nullptr);
}

void TfrmDataDtl::SetMaster(const QString &caption, const QString &actionName, int idMenu,
                            const QString &templateName, const QString &alias, const QString &sql) {
  SetTitleOf(caption, actionName);
  SetHakAkses(idMenu);
  // templateName is appended to ReportPath as it stands, with nothing inserted between them.
  SetReport(ReportPath + templateName, alias);
  SetListSQL(sql);
}

// --- the panel's controls ----------------------------------------------------------------------

QWidget *TfrmDataDtl::addRow(const QString &label, QWidget *control) {
  // Each control sits in a row of its own, so a search button or date picker can join it.
  auto *row = new QWidget(pnlDtl);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // Reparenting moves a control created without a parent into its row.
  control->setParent(row);
  layout->addWidget(control, 1);
  auto *caption = new QLabel(label, pnlDtl);
  // The label is named "lbl" plus the control's name without its first three characters, e.g.
  // "edtNama" gives "lblNama".
  caption->setObjectName("lbl" + control->objectName().mid(3));
  caption->setBuddy(control);
  // The row widget, not the control, is the form's field; SetFieldVisible and AddSearchButton
  // reach it as the control's parent.
  m_form->addRow(caption, row);
  return control;
}

QWidget *TfrmDataDtl::AddField(const QString &name, const QString &field, const QString &label,
                               NDetailControl kind, const QStringList &items) {
  QWidget *control = nullptr;
  switch (kind) {
  case NDetailControl::dcEdit: control = new QLineEdit; break;
  case NDetailControl::dcMemo: {
    auto *memo = new QPlainTextEdit;
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(60);
    // Enter moves on through eventFilter, and Tab also leaves the memo instead of inserting a tab.
    memo->setProperty(EnterMovesOnProperty, true);
    memo->installEventFilter(this);
    control = memo;
    break;
  }
  case NDetailControl::dcNumber: control = new TNumberEdit(name); break;
  case NDetailControl::dcPickList:
  case NDetailControl::dcCombo: {
    auto *combo = new QComboBox;
    // dcPickList and dcCombo differ only in whether text can be typed.
    combo->setEditable(kind == NDetailControl::dcCombo);
    combo->addItems(items);
    // No item is selected at first, so an empty column shows nothing rather than the first item.
    combo->setCurrentIndex(-1);
    control = combo;
    break;
  }
  case NDetailControl::dcCheckBox: control = new QCheckBox(label); break;
  }
  control->setObjectName(name);
  // A check box carries its own caption, so its form row gets an empty label.
  addRow(kind == NDetailControl::dcCheckBox ? QString() : label, control);
  bind(control, field, kind);
  // The first control added becomes the default focus unless SetFocusField chose another.
  if (!m_focusField) m_focusField = control;
  // A control added while a row is edited gets the editing look at once; the mode is re-applied to
  // the whole panel.
  SetEditMode(pnlDtl, editing());
  return control;
}

QWidget *TfrmDataDtl::AddDisplayField(const QString &name, const QString &field, const QString &label) {
  auto *edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setEnabled(false);
  addRow(label, edit);
  // Pushed directly instead of through bind: loadControls fills it, but no signal ever writes it
  // back.
  m_bindings.push_back({edit, field, NDetailControl::dcEdit});
  return edit;
}

QComboBox *TfrmDataDtl::AddLookupField(const QString &name, const QString &field, const QString &label,
                                       const QString &sql, const QString &keyField, const QString &displayField) {
  // Created through AddField, so the binding and change signals exist before the lookup entry
  // makes writeControl and loadControls use item data.
  auto *combo = static_cast<QComboBox *>(AddField(name, field, label, NDetailControl::dcPickList));
  m_lookups.insert(combo, {sql, keyField, displayField});
  RefreshLookup(combo);
  return combo;
}

void TfrmDataDtl::RefreshLookup(QComboBox *combo) {
  const auto it = m_lookups.constFind(combo);
  if (it == m_lookups.constEnd()) return;
  auto rows = OpenReadOnlyQuery(it->sql);
  // The previous flag is restored rather than cleared, so a refresh during a load does not end
  // that load early.
  const bool loading = m_loading;
  m_loading = true;  // the items change, not the row
  combo->clear();
  for (rows->First(); !rows->Eof(); rows->Next())
    combo->addItem(rows->AsString(it->displayField), rows->AsString(it->keyField));
  m_loading = loading;
  // Clearing lost the selection, so the current row's key is looked up again among the new items.
  loadControls();
}

QWidget *TfrmDataDtl::AddControl(const QString &label, QWidget *control) {
  addRow(label, control);
  SetEditMode(pnlDtl, editing());
  return control;
}

void TfrmDataDtl::SetFieldVisible(QWidget *control, bool visible) {
  // The row widget made by addRow is the control's parent; hiding it also hides the label.
  m_form->setRowVisible(control->parentWidget(), visible);
}

QToolButton *TfrmDataDtl::AddSearchButton(QWidget *control, const QString &name, std::function<void()> handler) {
  // The button joins the control's row after the control and anything added to the row before it.
  auto *button = new QToolButton(control->parentWidget());
  button->setObjectName(name);
  button->setToolTip("Pencarian");
  button->setProperty(SearchButtonProperty, true);
  // NoFocus keeps the button out of the tab order between fields.
  button->setFocusPolicy(Qt::NoFocus);
  SetGlyph(button, biSearch);
  control->parentWidget()->layout()->addWidget(button);
  // The handler is copied into the connection and runs only while editing, even if a click arrives
  // just as editing ends.
  connect(button, &QToolButton::clicked, this, [this, handler] {
    RunGuarded([this, &handler] {
      if (editing()) handler();
    });
  });
  button->setEnabled(editing());
  return button;
}

void TfrmDataDtl::AddRequired(QWidget *control, const QString &caption) { m_required.push_back({control, caption}); }

void TfrmDataDtl::SetReferences(const QString &keyField, const QVector<TReference> &references) {
  m_keyField = keyField;
  m_references = references;
}

void TfrmDataDtl::bind(QWidget *control, const QString &field, NDetailControl kind) {
  m_bindings.push_back({control, field, kind});
  // The binding is copied for the lambda because later push_backs can reallocate m_bindings.
  const TBinding b = m_bindings.back();
  // m_loading keeps loadControls' own setText and setCurrentIndex from writing back; while
  // browsing nothing is written.
  auto changed = [this, b] {
    if (!m_loading && editing()) RunGuarded([&] { writeControl(b); });
  };
  if (auto *edit = qobject_cast<QLineEdit *>(control); edit && kind == NDetailControl::dcEdit)
    connect(edit, &QLineEdit::textEdited, this, changed);
  else if (auto *number = qobject_cast<TNumberEdit *>(control))
    connect(number, &TNumberEdit::valueChanged, this, changed);
  else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
    connect(memo, &QPlainTextEdit::textChanged, this, changed);
  else if (auto *combo = qobject_cast<QComboBox *>(control)) {
    // currentTextChanged also fires when loadControls selects an item; m_loading filters those
    // out.
    connect(combo, &QComboBox::currentTextChanged, this, changed);
    // Typing into an editable combo's line edit writes as well.
    if (combo->isEditable()) connect(combo->lineEdit(), &QLineEdit::textEdited, this, changed);
  } else if (auto *check = qobject_cast<QCheckBox *>(control))
    connect(check, &QCheckBox::toggled, this, changed);
}

void TfrmDataDtl::writeControl(const TBinding &b) {
  QVariant value;
  // The number goes through columnValue as text with four decimals, e.g. 1234.5 as "1234.5000",
  // converted by the column's kind.
  if (auto *number = qobject_cast<TNumberEdit *>(b.control))
    value = columnValue(qryDaftar, b.field, QString::number(number->Value(), 'f', 4));
  else if (auto *edit = qobject_cast<QLineEdit *>(b.control))
    value = columnValue(qryDaftar, b.field, edit->text());
  else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.control))
    value = columnValue(qryDaftar, b.field, memo->toPlainText());
  else if (auto *combo = qobject_cast<QComboBox *>(b.control))
    value = columnValue(qryDaftar, b.field, m_lookups.contains(combo) ? combo->currentData().toString()
                                                                      : combo->currentText());
  else if (auto *check = qobject_cast<QCheckBox *>(b.control))
    value = qlonglong(check->isChecked() ? 1 : 0);
  // The value is written even when null, so clearing a control clears the column.
  qryDaftar->SetValue(b.field, value);
}

void TfrmDataDtl::loadControls() {
  // While editing, the row counts even in an empty list (a new row); otherwise a closed or empty
  // list leaves every control blank.
  const bool hasRow = qryDaftar->Active() && (editing() || !qryDaftar->IsEmpty());
  m_loading = true;
  for (const TBinding &b : m_bindings) {
    // A field missing from the query also shows blank.
    const QVariant value = hasRow && qryDaftar->HasField(b.field) ? qryDaftar->Value(b.field) : QVariant();
    const QString text = FieldPlainText(value);
    if (auto *number = qobject_cast<TNumberEdit *>(b.control)) {
      number->SetValue(value.toDouble());
    } else if (auto *edit = qobject_cast<QLineEdit *>(b.control)) {
      if (DateEdits.contains(edit) && !value.isNull())
        edit->setText(value.toDate().toString("dd/MM/yyyy"));
      else
        edit->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.control)) {
      // Set only when different, avoiding a textChanged signal and a cursor reset on every load.
      if (memo->toPlainText() != text) memo->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(b.control)) {
      // Lookup combos match the stored key in item data, and an empty key selects nothing; other
      // combos match the shown text.
      const int index = m_lookups.contains(combo) ? (text.isEmpty() ? -1 : combo->findData(text)) : combo->findText(text);
      combo->setCurrentIndex(index);
      // An editable combo keeps a typed value that is not among its items.
      if (combo->isEditable() && index < 0) combo->setEditText(text);
    } else if (auto *check = qobject_cast<QCheckBox *>(b.control)) {
      check->setChecked(value.toLongLong() != 0);
    }
  }
  for (int i = 0; i < DateEdits.size(); ++i) {
    const QString field = DateEdits[i]->property("detailField").toString();
    const QVariant value = hasRow ? qryDaftar->Value(field) : QVariant();
    QSignalBlocker block(DatePickers[i]);
    // Signals are blocked so setting a picker writes nothing back; a null date leaves the picker
    // as it was.
    if (editing() && !value.isNull()) DatePickers[i]->setDate(value.toDate());
  }
  m_loading = false;
}

qint64 TfrmDataDtl::columnChars(const QString &field) const {
  // The fields are known as soon as the rows arrive, before the list counts as open.
  const int index = qryDaftar->FieldIndex(field);
  // A missing field gives 0, which callers treat as no limit.
  return index < 0 ? 0 : TextColumnChars(qryDaftar->Field(index));
}

void TfrmDataDtl::limitTextLengths() {
  for (const TBinding &b : m_bindings) {
    const qint64 chars = columnChars(b.field);
    // Number controls are skipped; the limit is about text only.
    if (chars <= 0 || b.kind == NDetailControl::dcNumber) continue;
    QLineEdit *edit = qobject_cast<QLineEdit *>(b.control);
    // An editable combo is limited through its line edit; a pick list has none and is skipped.
    if (auto *combo = qobject_cast<QComboBox *>(b.control)) edit = combo->lineEdit();
    // The limit only ever shrinks; a column wider than the edit's current maximum leaves it
    // unchanged.
    if (edit && chars < edit->maxLength()) edit->setMaxLength(int(chars));
  }
}

void TfrmDataDtl::SetFieldValue(const QString &field, const QVariant &value) {
  qryDaftar->SetValue(field, value);
  // Every bound control is reloaded, not only the one on field.
  loadControls();
}

// --- date pickers ------------------------------------------------------------------------------

void TfrmDataDtl::AddDatePickers(const QVector<QLineEdit *> &edits) {
  // Calling again replaces every earlier picker; edits and pickers pair by index.
  qDeleteAll(DatePickers);
  DatePickers.clear();
  DateEdits = edits;
  for (int i = 0; i < edits.size(); ++i) {
    QLineEdit *edit = edits[i];
    for (const TBinding &b : m_bindings)
      if (b.control == edit) edit->setProperty("detailField", b.field);
    auto *picker = new QDateEdit(edit->parentWidget());
    picker->setObjectName("dtp" + edit->objectName().mid(3));
    // Month names show in Indonesian through the long display format.
    picker->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    picker->setDisplayFormat("dd MMMM yyyy");
    picker->setCalendarPopup(true);
    // The index is stored on the picker so the slot finds its edit through DateEdits.
    picker->setProperty("pickerIndex", i);
    // Hidden until dsDaftarStateChange swaps it in for editing.
    picker->hide();
    edit->parentWidget()->layout()->addWidget(picker);
    QWidget::setTabOrder(edit, picker);
    connect(picker, &QDateEdit::dateChanged, this, [this, picker] {
      RunGuarded([&] {
        // Changes while browsing, or while signals are blocked, are not written.
        if (!editing()) return;
        const QString field = DateEdits[picker->property("pickerIndex").toInt()]->property("detailField").toString();
        const QVariant previous = qryDaftar->Value(field);
        const NFieldKind kind = qryDaftar->Field(qryDaftar->FieldIndex(field)).kind;
        // A date column takes the date alone; other columns keep the previous time of day, or
        // midnight when the column was null.
        if (kind == NFieldKind::fkDate)
          qryDaftar->SetValue(field, picker->date());
        else
          qryDaftar->SetValue(field, QDateTime(picker->date(), previous.isNull() ? QTime(0, 0) : previous.toDateTime().time()));
      });
    });
    DatePickers.push_back(picker);
  }
}

// --- actions -----------------------------------------------------------------------------------

bool TfrmDataDtl::editing() const {
  // Only insert and edit states count; browsing and any other state do not.
  return qryDaftar->State() == NDataSetState::dsInsert || qryDaftar->State() == NDataSetState::dsEdit;
}

void TfrmDataDtl::_InsertExecute() {
  TfrmData::_InsertExecute();
  // If the base action already left the query editing, nothing more happens here.
  if (editing()) return;
  // A closed list is opened first so Append has a query to add to.
  if (!qryDaftar->Active()) RefreshData(qryDaftar, 2);
  qryDaftar->Append();
}

void TfrmDataDtl::_EditExecute() {
  TfrmData::_EditExecute();
  // A closed or empty list has no row to change, so the query stays browsing.
  if (qryDaftar->Active() && !qryDaftar->IsEmpty()) qryDaftar->Edit();
}

void TfrmDataDtl::_DeleteExecute() {
  TfrmData::_DeleteExecute();
  // A descendant's _OnDelete replaces the whole delete, including the reference check and the
  // transaction.
  if (_OnDelete) {
    _OnDelete();
    return;
  }
  // The check and the delete share one transaction; if either throws, Commit is not reached.
  TDbTransaction transaction;
  refuseIfReferenced();
  qryDaftar->Delete();
  transaction.Commit();
}

void TfrmDataDtl::refuseIfReferenced() {
  // With no references the row is deleted unchecked.
  if (m_references.isEmpty()) return;
  const QString key = TOvDB::SqlLiteral(qryDaftar->Value(m_keyField));
  QStringList used;
  for (const TReference &r : m_references)
    used << "exists(select 1 from " + r.table + " where " + r.column + "=" + key + " lock in share mode)";
  if (GetSQLValue("select " + used.join(" or ")).toInt() != 0)
    throw EDatabaseError(ER_ROW_IS_REFERENCED_2, "Row is used by " + m_references.first().table);
}

void TfrmDataDtl::qryDaftarBeforePost() {
  for (int i = 0; i < DateEdits.size(); ++i) {
    const QString field = DateEdits[i]->property("detailField").toString();
    // A still-null date takes its picker's date, which is today's unless the row's own date was
    // loaded.
    if (qryDaftar->IsNull(field)) qryDaftar->SetValue(field, DatePickers[i]->date());
  }
  for (const auto &[control, caption] : m_required) {
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) text = edit->text();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) text = memo->toPlainText();
    else if (auto *combo = qobject_cast<QComboBox *>(control)) text = combo->currentText();
    // CheckRequired gets the control, its caption and whether the trimmed text is empty; a text of
    // spaces counts as empty.
    CheckRequired(control, caption, text.trimmed().isEmpty());
  }
  // A text longer than its column (a memo, a pasted text) is refused here, named by its label, rather
  // than by the server in its own words.
  for (const TBinding &b : m_bindings) {
    const std::optional<QString> text = typedText(b.control);
    const qint64 chars = columnChars(b.field);
    // Number edits, pick lists and check boxes have no text here and an unlimited column (0)
    // passes; 31 characters against a 30-character column warn.
    if (!text || chars <= 0 || text->size() <= chars) continue;
    // Focus moves first so the warning points at the control.
    b.control->setFocus(Qt::OtherFocusReason);
    ShowWarning(TooLongMessage(InputCaption(b.control), chars), true);
  }
}

void TfrmDataDtl::PostEdit() {
  // Ignored while browsing, e.g. Ctrl+S with no edit under way.
  if (!editing()) return;
  qryDaftarBeforePost();
  qryDaftar->Post();  // a database error propagates: the row stays in edit state
  // Read the list again: defaults, joined names and the new id as the database holds them.
  RefreshData(qryDaftar, 1);
}

void TfrmDataDtl::CancelEdit() { qryDaftar->Cancel(); }

// --- data events -------------------------------------------------------------------------------

void TfrmDataDtl::dsDaftarStateChange() {
  // The base class updates its own controls first.
  TfrmData::dsDaftarStateChange();
  const bool isEditing = editing();
  _Post->setEnabled(isEditing);
  _CancelEdit->setEnabled(isEditing);
  pnlDetail->setVisible(isEditing || DetailVisible);
  // While a row is edited the list stays on it.
  dbgDaftar->setEnabled(!isEditing);
  edtKeyword->setEnabled(!isEditing);
  SetEditMode(pnlDtl, isEditing);
  const QDate now = today();
  for (int i = 0; i < DatePickers.size(); ++i) {
    QDateEdit *picker = DatePickers[i];
    QLineEdit *edit = DateEdits[i];
    picker->setVisible(isEditing);
    edit->setVisible(!isEditing);
    // A picker follows its edit's enabled state, so a disabled date edit gives a disabled picker.
    picker->setEnabled(edit->isEnabled());
    setBase(picker, isEditing);
    const QVariant value = qryDaftar->Active() && (isEditing || !qryDaftar->IsEmpty())
                             ? qryDaftar->Value(edit->property("detailField").toString()) : QVariant();
    QSignalBlocker block(picker);
    // Signals are blocked so nothing is written; browsing, or a null date, shows today, the date a
    // save would fill in.
    picker->setDate(isEditing && !value.isNull() ? value.toDate() : now);
  }
  loadControls();
  // Focus moves only on the change into editing, not on each state change during it, and only when
  // the form is shown.
  if (isEditing && !m_wasEditing && isVisible()) FocusFirstField();
  m_wasEditing = isEditing;
}

void TfrmDataDtl::dsDaftarDataChange() {
  TfrmData::dsDaftarDataChange();
  // Printing shows whenever there are rows; the right is checked when it runs.
  _Cetak->setEnabled(_Cetak->isVisible() && Report && qryDaftar->Active() && !qryDaftar->IsEmpty());
  // While editing each control already shows what it wrote, so reloading is skipped.
  if (!editing()) loadControls();
}

void TfrmDataDtl::FocusFirstField() {
  if (!m_focusField) return;
  for (int i = 0; i < DateEdits.size(); ++i)
    if (DateEdits[i] == m_focusField && DatePickers[i]->isVisible()) return DatePickers[i]->setFocus(Qt::OtherFocusReason);
  m_focusField->setFocus(Qt::OtherFocusReason);
}

// --- layout and keys ---------------------------------------------------------------------------

void TfrmDataDtl::layoutPostCancel() {
  const int w = pnlPostCancel->width();
  // Buttons sit 5 pixels down, right-aligned: in a 344-wide panel Post starts at 262 and Cancel at
  // 302, each 33 wide.
  btnPost->move(w - 82, 5);
  btnCancel->move(w - 42, 5);
}

bool TfrmDataDtl::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Resize) {
    if (watched == pnlPostCancel) layoutPostCancel();
    // pnlButton is kept at least 330 pixels wide and never narrower than the panel.
    if (watched == pnlDetail) pnlButton->setMinimumWidth(std::max(330, pnlDetail->width()));
  }
  // Only controls tagged with EnterMovesOnProperty; Enter with Shift or Ctrl still reaches the
  // memo.
  if (event->type() == QEvent::KeyPress && watched->property(EnterMovesOnProperty).toBool()) {
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      SelectNext(static_cast<QWidget *>(watched));
      // Returning true keeps the memo from inserting a line break.
      return true;
    }
  }
  // Every other event goes on to the base filter, resize events included.
  return TfrmData::eventFilter(watched, event);
}
