/*
 * Builds the invoice entry window from a TInvoiceWindowDef and binds it to the TInvoiceDoc that
 * the definition creates. The constructor builds the two header boxes, the grid, the optional
 * footer and the totals, then wires the grid's edits and units and the header lookups into the
 * document. DocumentToHeader copies the document header into the controls and HeaderToDocument
 * writes it back. HitungTotal writes the header first and then shows the document's totals.
 * CheckHeader checks the required fields and recomputes the totals before a save.
 */
#include "framework/InvoiceEntryForm.h"

#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/LineTable.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "framework/UnitDelegate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmInvoiceEntry::TfrmInvoiceEntry(const TInvoiceWindowDef &def, QObject *owner, QWidget *parent)
  : TfrmEntry(def.window.form, def.window.caption, owner, parent), m_def(def), m_doc(def.newDocument()) {
  // The document must be bound before anything reads Lines() or the document through the base
  // window.
  BindDocument(*m_doc);
  setFixedSize(def.window.size);
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns(def.columns);
  // The height is two text lines plus 6 pixels, so two-line column titles fit. For example, a font
  // height of 13 gives 32.
  dbgTemp->horizontalHeader()->setFixedHeight(2 * dbgTemp->fontMetrics().height() + 6);  // two-line titles
  // Typed cells in the editable columns go through SetLineValue, so the document recomputes the
  // line and the totals follow.
  dbgTemp->SetEditable(def.editable,
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  setUnitColumn(def.unitColumn);
  OnClick(edtPihak, [this] {
    const TInvoiceParty p = m_def.searchParty(edtPihak.edit->text());
    // A null id means nothing was chosen. The party, address, phone and price level then stay as
    // they were.
    if (!p.id.isNull()) SetPihak(p);
  });
  OnLookup(edtKaryawan, def.lookups.karyawan);
  OnLookup(edtPenyimpanan, def.lookups.gudang);
  // The term has its own handler, not OnLookup, because choosing a term also sets the due date.
  OnClick(edtTermin, [this] {
    const TDataTermin t = m_def.lookups.termin(edtTermin.edit->text());
    if (!t.idtermin.isNull()) SetTermin(t);
  });
}

TfrmInvoiceEntry::~TfrmInvoiceEntry() = default;

void TfrmInvoiceEntry::createControls() {
  auto *grpDocument = new QGroupBox(m_def.window.documentGroup, pnlTrans);
  auto *document = new QFormLayout(grpDocument);
  // Without note, edtNoNota stays null. DocumentToHeader and HeaderToDocument test for that.
  if (m_def.party.note) {
    edtNoNota = new QLineEdit(grpDocument);
    edtNoNota->setObjectName("edtNoNota");
    document->addRow("No. Nota", edtNoNota);
  }
  dtpTanggal = NewDatePicker(m_def.window.date, "dd MMMM yyyy", grpDocument);
  document->addRow(m_def.window.dateLabel, dtpTanggal);
  edtKaryawan = AddHeaderField(document, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtPenyimpanan = AddHeaderField(document, "edtPenyimpanan", "Gudang", "btnCariPenyimpanan");

  auto *grpParty = new QGroupBox(m_def.window.partyGroup, pnlTrans);
  auto *party = new QFormLayout(grpParty);
  edtPihak = AddHeaderField(party, m_def.party.edit, m_def.party.label, m_def.party.button);
  edtAlamat = addPartyText(party, "edtAlamat", "Alamat");
  if (m_def.party.telp) edtTelp = addPartyText(party, "edtTelp", "Telp");
  edtTermin = AddHeaderField(party, "edtTermin", "Termin", "btnCariTermin");
  dtpTglJatuhTempo = NewDatePicker("dtpTglJatuhTempo", "dd MMMM yyyy", grpParty);
  party->addRow("Jatuh Tempo", dtpTglJatuhTempo);

  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  header->addWidget(grpDocument);
  header->addWidget(grpParty);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);
  // Without subtotalUnder, ftrTemp stays null and HitungTotal returns before it reaches the
  // footer.
  if (!m_def.subtotalUnder.isEmpty()) {
    ftrTemp = new TGridFooter(dbgTemp, pnlTrans);
    ftrTemp->setObjectName("ftrTemp");
    ftrTemp->SetSimple(false);
    body->addWidget(ftrTemp);
  }
  const TTotalControls t = AddTotals(body, m_def.window.totalColor);
  Memo = t.memo;
  edtSubTotal = t.subTotal;
  edtDiskPersen = t.diskPersen;
  edtDiskNominal = t.diskNominal;
  edtDiskNilai = t.diskNilai;
  edtTotal = t.total;
}

QLineEdit *TfrmInvoiceEntry::addPartyText(QFormLayout *form, const QString &name, const QString &label) {
  auto *edit = new QLineEdit(form->parentWidget());
  edit->setObjectName(name);
  // Address and phone come only from the chosen party in SetPihak.
  edit->setReadOnly(true);
  form->addRow(label, edit);
  return edit;
}

void TfrmInvoiceEntry::setUnitColumn(int column) {
  dbgTemp->setItemDelegateForColumn(column, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      // The unit goes to the line by its key column, not by its grid row. The grid is re-read and
      // the totals recomputed before any notice is shown.
      const QString notice =
          m_doc->SetLineUnit(qryTemp->Value(row, Lines().KeyColumn()), unit.idsatuan, unit.satuan);
      RefreshTemp();
      HitungTotal();
      if (!notice.isEmpty()) ShowWarning(notice);
    },
    dbgTemp));
}

void TfrmInvoiceEntry::Open(const QString &number) {
  // A stored invoice that is missing raises out of LoadInvoice, so no new invoice is started in
  // its place.
  if (!number.isEmpty()) {
    LoadInvoice(number);
    return;
  }
  ResetTransaksi();
  // A new invoice takes the user's employee. When userKaryawan gives a null key, the field stays
  // empty.
  SetHeader(edtKaryawan, m_def.lookups.userKaryawan());
}

void TfrmInvoiceEntry::LoadInvoice(const QString &number) {
  ShowDocument([&] { m_doc->Load(number); });
}

void TfrmInvoiceEntry::SetPihak(const TInvoiceParty &party) {
  SetHeader(edtPihak, party.id, party.nama);
  edtAlamat->setText(party.alamat);
  if (edtTelp) edtTelp->setText(party.telp);
  // The party's price level is kept here until HeaderToDocument writes it into the header's
  // idharga.
  PriceLevel = party.idharga;
}

void TfrmInvoiceEntry::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmInvoiceEntry::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtPenyimpanan, id, asalgudang);
}

void TfrmInvoiceEntry::SetTermin(const TDataTermin &termin) {
  SetHeader(edtTermin, termin.idtermin, termin.termin);
  dtpTglJatuhTempo->setDate(JatuhTempo(dtpTanggal->date(), termin));
}

void TfrmInvoiceEntry::DocumentToHeader() {
  // A copy: the discount edits, set last, write the controls back into the document as they change.
  const TInvoiceHeader h = m_doc->Header;
  if (edtNoNota) edtNoNota->setText(h.nonota);
  SetPihak({h.idpihak, h.pihak, h.alamat, h.telp, h.idharga});
  dtpTanggal->setDate(h.tanggal);
  dtpTglJatuhTempo->setDate(h.jatuhtempo);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtPenyimpanan, h.idgudang, h.asalgudang);
  SetHeader(edtTermin, h.idtermin, h.termin);
  Memo->setPlainText(h.memo);
  // Each discount change runs HitungTotal, which writes every control into the document header.
  // That is why all other controls are filled first.
  edtDiskPersen->SetValue(h.diskpersen);
  edtDiskNilai->SetValue(h.disknilai);
}

void TfrmInvoiceEntry::HeaderToDocument() {
  TInvoiceHeader &h = m_doc->Header;
  h.tanggal = dtpTanggal->date();
  h.jatuhtempo = dtpTglJatuhTempo->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudang = edtPenyimpanan.key;
  h.idtermin = edtTermin.key;
  h.diskpersen = edtDiskPersen->Value();
  h.disknilai = edtDiskNilai->Value();
  h.memo = Memo->toPlainText();
  // The user is always the one signed in now, whatever the loaded invoice held.
  h.iduser = CurrentUser.iduser;
  if (edtNoNota) h.nonota = edtNoNota->text();
  h.idpihak = edtPihak.key;
  h.idharga = PriceLevel;
}

void TfrmInvoiceEntry::HitungTotal() {
  // The header goes to the document first, so its totals use the discount controls as they stand.
  HeaderToDocument();
  edtSubTotal->SetValue(m_doc->SubTotal());
  edtDiskNominal->SetValue(m_doc->DiskNominal());
  edtTotal->SetValue(m_doc->Total());
  if (!ftrTemp) return;
  // The footer puts "Subtotal =" under the column named by subtotalUnder and the amount under the
  // "subtotal" column.
  ftrTemp->SetPanel(dbgTemp->ColumnOfField(m_def.subtotalUnder), "Subtotal =", Qt::AlignRight);
  ftrTemp->SetPanel(dbgTemp->ColumnOfField("subtotal"), FormatAmount(m_doc->SubTotal()), Qt::AlignRight);
}

void TfrmInvoiceEntry::CheckHeader() {
  CheckRequired(edtPihak, m_def.party.label);
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtTermin, "Termin Pembayaran");
  CheckMore();
  // Totals are recomputed last, so the header is in the document and the shown totals are current
  // before the save goes on.
  HitungTotal();
}
