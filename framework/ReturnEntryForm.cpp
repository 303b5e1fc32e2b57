/*
 * Builds and drives the return entry window from a TReturnWindowDef. The constructor makes the
 * controls from the def's names and wires the grid's editable fields, the parent search and the
 * lookups. Open either loads a stored return or resets the window and sets a parent.
 * DocumentToHeader and HeaderToDocument copy between the controls and m_doc->Header, while
 * SetParent lets the document resolve the parent first and then shows what it filled in.
 * PilihBarang and CheckHeader guard a line's item and a save.
 */
#include "framework/ReturnEntryForm.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/ReturnDocument.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// m_doc comes from def.newDocument, so the document's kind is the def's; it is bound before
// createControls builds the header.
TfrmReturnEntry::TfrmReturnEntry(const TReturnWindowDef &def, QObject *owner, QWidget *parent)
  : TfrmEntry(def.window.form, def.window.caption, owner, parent), m_def(def), m_doc(def.newDocument()) {
  BindDocument(*m_doc);
  resize(def.window.size);
  createControls();
  // dbgTemp is placed into the body layout by createControls before its columns are set; each edit
  // of an editable field reaches SetLineValue with the grid row.
  dbgTemp->SetColumns(def.columns);
  dbgTemp->SetEditable({"kodebarang", "qty", "memo"},  // the limits follow from the parent, not typed
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  OnClick(edtParent, [this] { searchParent(); });
  OnLookup(edtKaryawan, def.lookups.karyawan);
  // The warehouse search is wired only when the def has one; an empty std::function tests false
  // here.
  if (def.lookups.gudang) OnLookup(edtGudangRetur, def.lookups.gudang);
}

TfrmReturnEntry::~TfrmReturnEntry() = default;

void TfrmReturnEntry::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  const auto [grp, left, right] = AddHeaderGroup(m_def.window.group);
  edtParent = AddHeaderField(left, m_def.parent.edit, m_def.parent.label, m_def.parent.button);
  dtpTglParent = NewDatePicker(m_def.parent.date, m_def.window.dateFormat, grp);
  dtpTglParent->setEnabled(false);  // the parent's date, shown only
  left->addRow(m_def.parent.dateLabel, dtpTglParent);
  dtpTglRetur = NewDatePicker("dtpTglRetur", m_def.window.dateFormat, grp);
  left->addRow("Tanggal Retur", dtpTglRetur);
  edtKaryawan = AddHeaderField(right, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtGudangRetur = AddHeaderField(right, "edtGudangRetur", m_def.places.gudangLabel, m_def.places.gudangButton);
  edtPihak = new QLineEdit(grp);
  edtPihak->setObjectName(m_def.places.partyEdit);
  right->addRow(m_def.places.partyLabel, edtPihak);
  edtAlamat = new QLineEdit(grp);
  edtAlamat->setObjectName("edtAlamat");
  right->addRow("Alamat", edtAlamat);
  // Party and address come from the parent through SetParent or DocumentToHeader, and
  // HeaderToDocument never writes them back, so they are read-only.
  for (QLineEdit *shown : {edtPihak, edtAlamat}) shown->setReadOnly(true);
  body->addWidget(grp);
  // Stretch factor 1 gives the grid all spare height; the memo below keeps a fixed 60 pixels.
  body->addWidget(dbgTemp, 1);
  auto *lblMemo = new QLabel("Memo", pnlTrans);
  body->addWidget(lblMemo);
  edtMemo = new QPlainTextEdit(pnlTrans);
  edtMemo->setObjectName("edtMemo");
  lblMemo->setBuddy(edtMemo);
  edtMemo->setFixedHeight(60);
  body->addWidget(edtMemo);
}

void TfrmReturnEntry::searchParent() {
  // The def's search starts from whatever is typed in the parent field; an empty result means
  // cancelled and leaves the window as it was.
  const QString number = m_def.searchParent(edtParent.edit->text());
  if (number.isEmpty()) return;
  // The question is asked only when the number really changes and the document holds entered
  // lines; the same parent again, or any parent on a document without entered lines, goes straight
  // to SetParent.
  if (number != edtParent.edit->text() && m_doc->HasEnteredLines() &&
      !Confirm("Data detail akan dikosongkan jika " + m_def.parent.label + " berubah. Lanjutkan?"))
    return;
  SetParent(number);
}

// A non-empty number wins, and parentNumber is then ignored.
void TfrmReturnEntry::Open(const QString &number, const QString &parentNumber) {
  if (!number.isEmpty()) {
    LoadReturn(number);
    return;
  }
  // A new return is reset first so SetParent fills a blank document; the employee is set last from
  // the def's user lookup, whether or not a parent was given.
  ResetTransaksi();
  if (!parentNumber.isEmpty()) SetParent(parentNumber);
  SetHeader(edtKaryawan, m_def.lookups.userKaryawan());
}

void TfrmReturnEntry::LoadReturn(const QString &number) {
  // Nothing here shows the parent's search button again once a stored return has hidden it.
  edtParent.button->hide();
  ShowDocument([&] { m_doc->Load(number); });
}

void TfrmReturnEntry::DocumentToHeader() {
  // A copy: setting a control may write the controls back into the document.
  const TReturnHeader h = m_doc->Header;
  // An empty parent number gives a null key (QVariant()), not an empty-string key.
  SetHeader(edtParent, h.parent.isEmpty() ? QVariant() : QVariant(h.parent), h.parent);
  dtpTglParent->setDate(h.tanggalParent);
  dtpTglRetur->setDate(h.tanggal);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtGudangRetur, h.idgudang, h.asalgudang);
  edtPihak->setText(h.pihak);
  edtAlamat->setText(h.alamat);
  edtMemo->setPlainText(h.memo);
}

// Only the user's edits are written: the parent's date, party and address stay as the document set
// them, and the employee's name is kept by SetKaryawan.
void TfrmReturnEntry::HeaderToDocument() {
  TReturnHeader &h = m_doc->Header;
  h.parent = edtParent.edit->text();
  h.tanggal = dtpTglRetur->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudang = edtGudangRetur.key;
  h.memo = edtMemo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmReturnEntry::SetParent(const QString &number) {
  // The controls then show what the document put into the header, not the number passed in.
  m_doc->SetParent(number);
  const TReturnHeader &h = m_doc->Header;
  SetHeader(edtParent, h.parent, h.parent);
  dtpTglParent->setDate(h.tanggalParent);
  edtPihak->setText(h.pihak);
  edtAlamat->setText(h.alamat);
  // The warehouse is copied only when the document reports that the parent gives it; otherwise the
  // user's choice in edtGudangRetur stays.
  if (m_doc->WarehouseOfParent()) SetHeader(edtGudangRetur, h.idgudang, h.asalgudang);
  RefreshTemp();  // the parent's lines, or another parent's lines gone
}

void TfrmReturnEntry::SetKaryawan(const QVariant &id, const QString &nama) {
  SetHeader(edtKaryawan, id, nama);
  // The name goes into the header here because HeaderToDocument writes only the employee's key.
  m_doc->Header.karyawan = nama;
}

void TfrmReturnEntry::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtGudangRetur, id, asalgudang);
}

void TfrmReturnEntry::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtParent, m_def.parent.required);
  // With nothing typed and a def item search, the search runs with the parent's number; a typed
  // keyword, or no item search, is taken as the code itself.
  const QString kode = keyword.isEmpty() && m_def.searchItem ? m_def.searchItem(edtParent.edit->text()) : keyword;
  if (kode.isEmpty()) Abort();  // nothing typed, or the search cancelled
  // The document gets the current header before SetItem checks the item.
  HeaderToDocument();
  if (!m_doc->SetItem(lineKey, kode)) RefuseItem();
}

void TfrmReturnEntry::CheckHeader() {
  // The save's refusal names the parent by def.parent.caption, while PilihBarang uses
  // def.parent.required.
  CheckRequired(edtParent, m_def.parent.caption);
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtGudangRetur, m_def.places.gudangLabel);
  RequireLines(m_doc->HasLines(), "Detail barang yang diretur harus diisi");
}
