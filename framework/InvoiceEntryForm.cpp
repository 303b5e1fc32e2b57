#include "framework/InvoiceEntryForm.h"

#include "documents/LineTable.h"
#include "data/OvDataSet.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "framework/UnitDelegate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

void TfrmInvoiceEntry::BindInvoice(TInvoiceDoc &document) {
  BindDocument(document);
  m_invoice = &document;
}

QDateEdit *TfrmInvoiceEntry::AddDateRow(QFormLayout *form, const QString &name, const QString &label) {
  m_date = NewDatePicker(name, "dd MMMM yyyy", form->parentWidget());
  form->addRow(label, m_date);
  return m_date;
}

void TfrmInvoiceEntry::AddKaryawanGudang(QFormLayout *form) {
  edtKaryawan = AddHeaderField(form, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtPenyimpanan = AddHeaderField(form, "edtPenyimpanan", "Gudang", "btnCariPenyimpanan");
}

QLineEdit *TfrmInvoiceEntry::AddPartyText(QFormLayout *form, const QString &name, const QString &label) {
  auto *edit = new QLineEdit(form->parentWidget());
  edit->setObjectName(name);
  edit->setReadOnly(true);
  form->addRow(label, edit);
  return edit;
}

void TfrmInvoiceEntry::AddTerminRows(QFormLayout *form) {
  edtTermin = AddHeaderField(form, "edtTermin", "Termin", "btnCariTermin");
  dtpTglJatuhTempo = NewDatePicker("dtpTglJatuhTempo", "dd MMMM yyyy", form->parentWidget());
  form->addRow("Jatuh Tempo", dtpTglJatuhTempo);
}

QVBoxLayout *TfrmInvoiceEntry::AddInvoiceBody(QGroupBox *document, QGroupBox *party) {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  header->addWidget(document);
  header->addWidget(party);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);
  return body;
}

void TfrmInvoiceEntry::AddInvoiceTotals(QBoxLayout *body, const QString &totalColor) {
  const TTotalControls t = AddTotals(body, totalColor);
  Memo = t.memo;
  edtSubTotal = t.subTotal;
  edtDiskPersen = t.diskPersen;
  edtDiskNominal = t.diskNominal;
  edtDiskNilai = t.diskNilai;
  edtTotal = t.total;
}

void TfrmInvoiceEntry::SetUnitColumn(int column) {
  dbgTemp->setItemDelegateForColumn(column, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      const QString notice =
          m_invoice->SetLineUnit(qryTemp->Value(row, Lines().KeyColumn()), unit.idsatuan, unit.satuan);
      RefreshTemp();
      HitungTotal();
      if (!notice.isEmpty()) ShowWarning(notice);
    },
    dbgTemp));
}

void TfrmInvoiceEntry::OnHeaderLookups(THeaderLookup karyawan, THeaderLookup gudang, TTerminLookup termin) {
  OnLookup(edtKaryawan, std::move(karyawan));
  OnLookup(edtPenyimpanan, std::move(gudang));
  OnClick(edtTermin, [this, termin = std::move(termin)] {
    const TDataTermin t = termin(edtTermin.edit->text());
    if (!t.idtermin.isNull()) SetTermin(t);
  });
}

void TfrmInvoiceEntry::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmInvoiceEntry::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtPenyimpanan, id, asalgudang);
}

void TfrmInvoiceEntry::SetTermin(const TDataTermin &termin) {
  SetHeader(edtTermin, termin.idtermin, termin.termin);
  dtpTglJatuhTempo->setDate(JatuhTempo(m_date->date(), termin));
}

void TfrmInvoiceEntry::DocumentToHeader() {
  // A copy: the discount edits, set last, write the controls back into the document as they change.
  const TInvoiceHeader h = m_invoice->InvoiceHeader();
  m_date->setDate(h.tanggal);
  dtpTglJatuhTempo->setDate(h.jatuhtempo);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtPenyimpanan, h.idgudang, h.asalgudang);
  SetHeader(edtTermin, h.idtermin, h.termin);
  Memo->setPlainText(h.memo);
  edtDiskPersen->SetValue(h.diskpersen);
  edtDiskNilai->SetValue(h.disknilai);
}

void TfrmInvoiceEntry::HeaderToDocument() {
  TInvoiceHeader &h = m_invoice->InvoiceHeader();
  h.tanggal = m_date->date();
  h.jatuhtempo = dtpTglJatuhTempo->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudang = edtPenyimpanan.key;
  h.idtermin = edtTermin.key;
  h.diskpersen = edtDiskPersen->Value();
  h.disknilai = edtDiskNilai->Value();
  h.memo = Memo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmInvoiceEntry::HitungTotal() {
  HeaderToDocument();
  edtSubTotal->SetValue(m_invoice->SubTotal());
  edtDiskNominal->SetValue(m_invoice->DiskNominal());
  edtTotal->SetValue(m_invoice->Total());
}
