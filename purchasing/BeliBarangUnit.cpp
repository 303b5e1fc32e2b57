#include "purchasing/BeliBarangUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/OvMessages.h"
#include "framework/Panel.h"
#include "framework/UnitDelegate.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/SupplierUnit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBeliBarang::TfrmBeliBarang(QObject *owner, QWidget *parent)
  : TfrmEntry("frmBeliBarang", "Pembelian", owner, parent) {
  BindDocument(m_doc);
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
  dbgTemp->setItemDelegateForColumn(3, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      m_doc.SetLineUnit(qryTemp->Value(row, Lines().KeyColumn()), unit.idsatuan, unit.satuan);
      RefreshTemp();
      HitungTotal();
    },
    dbgTemp));
  OnClick(edtSupplier, [this] { btnCariSupplierClick(); });
  OnLookup(edtKaryawan, KaryawanChoice);
  OnLookup(edtPenyimpanan, GudangChoice);
  OnClick(edtTermin, [this] { btnCariTerminClick(); });
}

void TfrmBeliBarang::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  auto *grpBeli = new QGroupBox("Data Pembelian  ", pnlTrans);
  auto *beli = new QFormLayout(grpBeli);
  edtNoNota = new QLineEdit(grpBeli);
  edtNoNota->setObjectName("edtNoNota");
  beli->addRow("No. Nota", edtNoNota);
  dtpTglBeli = NewDatePicker("dtpTglBeli", "dd MMMM yyyy", grpBeli);
  beli->addRow("Tanggal Beli", dtpTglBeli);
  edtKaryawan = AddHeaderField(beli, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtPenyimpanan = AddHeaderField(beli, "edtPenyimpanan", "Gudang", "btnCariPenyimpanan");
  auto *grpSupplier = new QGroupBox("Data Supplier  ", pnlTrans);
  auto *supplier = new QFormLayout(grpSupplier);
  edtSupplier = AddHeaderField(supplier, "edtSupplier", "Supplier", "btnCariSupplier");
  edtAlamat = new QLineEdit(grpSupplier);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  supplier->addRow("Alamat", edtAlamat);
  edtTelp = new QLineEdit(grpSupplier);
  edtTelp->setObjectName("edtTelp");
  edtTelp->setReadOnly(true);
  supplier->addRow("Telp", edtTelp);
  edtTermin = AddHeaderField(supplier, "edtTermin", "Termin", "btnCariTermin");
  dtpTglJatuhTempo = NewDatePicker("dtpTglJatuhTempo", "dd MMMM yyyy", grpSupplier);
  supplier->addRow("Jatuh Tempo", dtpTglJatuhTempo);
  header->addWidget(grpBeli);
  header->addWidget(grpSupplier);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);
  ftrTemp = new TGridFooter(dbgTemp, pnlTrans);
  ftrTemp->setObjectName("ftrTemp");
  ftrTemp->SetSimple(false);
  body->addWidget(ftrTemp);

  const TTotalControls t = AddTotals(body, "white");
  Memo = t.memo;
  edtSubTotal = t.subTotal;
  edtDiskPersen = t.diskPersen;
  edtDiskNominal = t.diskNominal;
  edtDiskNilai = t.diskNilai;
  edtTotal = t.total;
}

void TfrmBeliBarang::ResetTransaksi() {
  ShowDocument([this] { m_doc.Reset(QDate::currentDate()); });
}

void TfrmBeliBarang::LoadBeli(const QString &nofaktur) {
  ShowDocument([&] { m_doc.Load(nofaktur); });
}

void TfrmBeliBarang::DocumentToHeader() {
  const TBeliHeader h = m_doc.Header;  // a copy: the discount edits write the header back as they change
  edtNoNota->setText(h.nonota);
  dtpTglBeli->setDate(h.tanggal);
  dtpTglJatuhTempo->setDate(h.jatuhtempo);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtPenyimpanan, h.idgudang, h.asalgudang);
  SetHeader(edtTermin, h.idtermin, h.termin);
  SetHeader(edtSupplier, h.idsupplier, h.supplier);
  edtAlamat->setText(h.alamat);
  edtTelp->setText(h.telp);
  Memo->setPlainText(h.memo);
  edtDiskPersen->SetValue(h.diskpersen);
  edtDiskNilai->SetValue(h.disknilai);
}

void TfrmBeliBarang::HeaderToDocument() {
  TBeliHeader &h = m_doc.Header;
  h.nonota = edtNoNota->text();
  h.tanggal = dtpTglBeli->date();
  h.jatuhtempo = dtpTglJatuhTempo->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudang = edtPenyimpanan.key;
  h.idtermin = edtTermin.key;
  h.idsupplier = edtSupplier.key;
  h.diskpersen = edtDiskPersen->Value();
  h.disknilai = edtDiskNilai->Value();
  h.memo = Memo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmBeliBarang::SetSupplier(const QVariant &id, const QString &nama, const QString &alamat, const QString &telp) {
  SetHeader(edtSupplier, id, nama);
  edtAlamat->setText(alamat);
  edtTelp->setText(telp);
}

void TfrmBeliBarang::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmBeliBarang::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtPenyimpanan, id, asalgudang);
}

void TfrmBeliBarang::SetTermin(const TDataTermin &termin) {
  SetHeader(edtTermin, termin.idtermin, termin.termin);
  dtpTglJatuhTempo->setDate(JatuhTempo(dtpTglBeli->date(), termin));
}

void TfrmBeliBarang::btnCariSupplierClick() {
  const TDataSupplier s = CariSupplier(edtSupplier.edit->text());
  if (!s.idsupplier.isNull()) SetSupplier(s.idsupplier, s.nama, s.alamat, s.telp);
}

void TfrmBeliBarang::btnCariTerminClick() {
  const TDataTermin t = CariTermin(edtTermin.edit->text());
  if (!t.idtermin.isNull()) SetTermin(t);
}

void TfrmBeliBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtSupplier, "Supplier");
  QString kode = keyword;
  if (kode.isEmpty()) {
    // One row per item; its level-1 price is read with the item.
    kode = CariBarang({}, " and coalesce(bh.idharga,1)=1 group by b.kodebarang").kodebarang;
    if (kode.isEmpty()) Abort();  // search cancelled
  }
  if (!m_doc.SetItem(lineKey, kode)) {
    RefuseItem();
  }
}

void TfrmBeliBarang::HitungTotal() {
  HeaderToDocument();
  edtSubTotal->SetValue(m_doc.SubTotal());
  edtDiskNominal->SetValue(m_doc.DiskNominal());
  edtTotal->SetValue(m_doc.Total());
  ftrTemp->SetPanel(dbgTemp->ColumnOfField("pajaknominal"), "Subtotal =", Qt::AlignRight);
  ftrTemp->SetPanel(dbgTemp->ColumnOfField("subtotal"), FormatAmount(m_doc.SubTotal()), Qt::AlignRight);
}

void TfrmBeliBarang::CheckHeader() {
  CheckRequired(edtSupplier, "Supplier");
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtTermin, "Termin Pembayaran");
  CheckRequired(edtPenyimpanan, "Gudang");
  RequireLines(m_doc.Lines().Count() > 0, "Detail barang yang dibeli harus diisi");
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
