#include "purchasing/BeliBarangUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/SupplierUnit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmBeliBarang::TfrmBeliBarang(QObject *owner, QWidget *parent)
  : TfrmInvoiceEntry("frmBeliBarang", "Pembelian", owner, parent) {
  BindInvoice(m_doc);
  setFixedSize(784, 523);
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode", 65},         {"namabarang", "Nama Produk", 125},
                       {"qty", "Qty", 35},                 {"satuan", "Satuan", 45},
                       {"hargabeli", "Harga Beli", 70},    {"diskpersen", "Diskon\n%", 48},
                       {"disknominal", "Diskon\nNominal", 55}, {"pajakpersen", "Pajak\n%", 40},
                       {"pajaknominal", "Pajak\nNominal", 75}, {"subtotal", "Subtotal", 75},
                       {"hargajual", "Harga Jual", 70},    {"memo", "Memo", 60}});
  dbgTemp->horizontalHeader()->setFixedHeight(2 * dbgTemp->fontMetrics().height() + 6);  // two-line titles
  dbgTemp->SetEditable({"kodebarang", "qty", "satuan", "hargabeli", "diskpersen", "pajakpersen", "hargajual", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // The unit of a line: the purchase price follows it.
  SetUnitColumn(3);
  OnClick(edtSupplier, [this] { btnCariSupplierClick(); });
  OnHeaderLookups(KaryawanChoice, GudangChoice, CariTermin);
}

void TfrmBeliBarang::createControls() {
  auto *grpBeli = new QGroupBox("Data Pembelian  ", pnlTrans);
  auto *beli = new QFormLayout(grpBeli);
  edtNoNota = new QLineEdit(grpBeli);
  edtNoNota->setObjectName("edtNoNota");
  beli->addRow("No. Nota", edtNoNota);
  dtpTglBeli = AddDateRow(beli, "dtpTglBeli", "Tanggal Beli");
  AddKaryawanGudang(beli);
  auto *grpSupplier = new QGroupBox("Data Supplier  ", pnlTrans);
  auto *supplier = new QFormLayout(grpSupplier);
  edtSupplier = AddHeaderField(supplier, "edtSupplier", "Supplier", "btnCariSupplier");
  edtAlamat = AddPartyText(supplier, "edtAlamat", "Alamat");
  edtTelp = AddPartyText(supplier, "edtTelp", "Telp");
  AddTerminRows(supplier);
  QVBoxLayout *body = AddInvoiceBody(grpBeli, grpSupplier);
  ftrTemp = new TGridFooter(dbgTemp, pnlTrans);
  ftrTemp->setObjectName("ftrTemp");
  ftrTemp->SetSimple(false);
  body->addWidget(ftrTemp);
  AddInvoiceTotals(body, "white");
}

void TfrmBeliBarang::LoadBeli(const QString &nofaktur) {
  ShowDocument([&] { m_doc.Load(nofaktur); });
}

void TfrmBeliBarang::DocumentToHeader() {
  const TBeliHeader &h = m_doc.Header;
  edtNoNota->setText(h.nonota);
  SetHeader(edtSupplier, h.idsupplier, h.supplier);
  edtAlamat->setText(h.alamat);
  edtTelp->setText(h.telp);
  TfrmInvoiceEntry::DocumentToHeader();
}

void TfrmBeliBarang::HeaderToDocument() {
  TfrmInvoiceEntry::HeaderToDocument();
  TBeliHeader &h = m_doc.Header;
  h.nonota = edtNoNota->text();
  h.idsupplier = edtSupplier.key;
}

void TfrmBeliBarang::SetSupplier(const QVariant &id, const QString &nama, const QString &alamat, const QString &telp) {
  SetHeader(edtSupplier, id, nama);
  edtAlamat->setText(alamat);
  edtTelp->setText(telp);
}

void TfrmBeliBarang::btnCariSupplierClick() {
  const TDataSupplier s = CariSupplier(edtSupplier.edit->text());
  if (!s.idsupplier.isNull()) SetSupplier(s.idsupplier, s.nama, s.alamat, s.telp);
}

void TfrmBeliBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtSupplier, "Supplier");
  QString kode = keyword;
  if (kode.isEmpty()) {
    // One row per item; its level-1 price is read with the item.
    kode = CariBarang({}, {.onePerItem = true}).kodebarang;
    if (kode.isEmpty()) Abort();  // search cancelled
  }
  if (!m_doc.SetItem(lineKey, kode)) {
    RefuseItem();
  }
}

void TfrmBeliBarang::HitungTotal() {
  TfrmInvoiceEntry::HitungTotal();
  ftrTemp->SetPanel(dbgTemp->ColumnOfField("pajaknominal"), "Subtotal =", Qt::AlignRight);
  ftrTemp->SetPanel(dbgTemp->ColumnOfField("subtotal"), FormatAmount(m_doc.SubTotal()), Qt::AlignRight);
}

void TfrmBeliBarang::CheckHeader() {
  CheckRequired(edtSupplier, "Supplier");
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtTermin, "Termin Pembayaran");
  CheckRequired(edtPenyimpanan, "Gudang");
  RequireLines(m_doc.Lines().Count("qty>0") > 0, "Detail barang yang dibeli harus diisi");  // lines of 0 are dropped
  HitungTotal();
}

void ShowBeliBarang(const QString &nofaktur, const std::function<void()> &onSaved) {
  ShowEntryWindow<TfrmBeliBarang>(onSaved, [&](TfrmBeliBarang *form) {
    if (!nofaktur.isEmpty()) {
      form->LoadBeli(nofaktur);
      return;
    }
    form->ResetTransaksi();
    form->SetHeader(form->edtKaryawan, UserKaryawan());
  });
}
