#include "sales/JualBarangUnit.h"

#include "data/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/StokSaldo.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "framework/UnitDelegate.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/PelangganUnit.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const TempTableName = "jualdetailtemp";

// The stock of each line's item in the sale's warehouse, for lines read back from a stored sale.
QString stockOf(const QVariant &idgudang) {
  return StokGudangSQL("jd.kodebarang", QString::number(idgudang.toInt()));
}

}  // namespace

TfrmJualBarang::TfrmJualBarang(QObject *owner, QWidget *parent)
  : TfrmEntry(TempTableName, "nourut", "(kodebarang, satuan) values ('', '')", owner, parent) {
  setObjectName("frmJualBarang");
  setWindowTitle("Penjualan");
  SetTitle(pnlTitle, "Penjualan");
  setFixedSize(794, 508);
  SetBatalCloses(true);
  createTempTable();
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode", 80},     {"namabarang", "Nama Produk", 150}, {"qtyada", "Tersedia", 55},
                       {"qty", "Qty", 45},             {"satuan", "Satuan", 50},           {"hargajual", "Harga Jual", 75},
                       {"diskpersen", "Diskon\n%", 45}, {"disknilai", "Diskon\nNominal", 60},
                       {"disktotal", "Diskon\nTotal", 60}, {"subtotal", "Subtotal", 80}, {"memo", "memo", 80}});
  dbgTemp->horizontalHeader()->setFixedHeight(2 * dbgTemp->fontMetrics().height() + 6);  // two-line titles
  dbgTemp->SetEditable({"kodebarang", "qtyada", "qty", "satuan", "hargajual", "diskpersen", "subtotal", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // The unit of a line: its key and name change; quantity and price stay as typed.
  dbgTemp->setItemDelegateForColumn(4, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      UpdateLine(qryTemp->Value(row, LineKey), {"idsatuan", "satuan"}, {unit.idsatuan, unit.satuan});
      RefreshTemp();
    },
    dbgTemp));
  OnClick(edtPelanggan, [this] { btnCariPelangganClick(); });
  OnClick(edtKaryawan, [this] { btnCariKaryawanClick(); });
  OnClick(edtPenyimpanan, [this] { btnCariPenyimpananClick(); });
  OnClick(edtTermin, [this] { btnCariTerminClick(); });
  connect(edtDiskPersen, &TNumberEdit::valueChanged, this, [this] { RunGuarded([this] { HitungTotal(); }); });
  connect(edtDiskNilai, &TNumberEdit::valueChanged, this, [this] { RunGuarded([this] { HitungTotal(); }); });
}

void TfrmJualBarang::createTempTable() {
  // The till has its own definition of this table (one line per item); the invoice makes its own.
  ExecSQL(QString("drop temporary table if exists ") + TempTableName);
  ExecSQL(QString(" create temporary table if not exists ") + TempTableName + "( "
          "`nourut` int(11) NOT NULL AUTO_INCREMENT,"
          "`kodebarang` varchar(20) NOT NULL,"
          "`namabarang` varchar(50) DEFAULT NULL,"
          "`qty` decimal(19,4) DEFAULT NULL,"
          "`qtyada` decimal(19,4) DEFAULT NULL,"
          "`idsatuan` int(11) DEFAULT NULL,"
          "`satuan` varchar(30) NOT NULL,"
          "`hargajual` decimal(19,4) DEFAULT NULL,"
          "`diskpersen` decimal(19,4) DEFAULT NULL,"
          "`disknilai` decimal(19,4) DEFAULT NULL,"
          "`disktotal` decimal(19,4) DEFAULT NULL,"
          "`subtotal` decimal(19,4) DEFAULT NULL,"
          "`memo` varchar(50) DEFAULT NULL,"
          "   PRIMARY KEY (`nourut`)) ");
}

void TfrmJualBarang::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  auto *grpJual = new QGroupBox("Data Penjualan  ", pnlTrans);
  auto *jual = new QFormLayout(grpJual);
  dtpTglJual = NewDatePicker("dtpTglJual", "dd MMMM yyyy", grpJual);
  jual->addRow("Tanggal Jual", dtpTglJual);
  edtKaryawan = AddHeaderField(jual, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtPenyimpanan = AddHeaderField(jual, "edtPenyimpanan", "Gudang", "btnCariPenyimpanan");
  auto *grpPelanggan = new QGroupBox("Data Pelanggan  ", pnlTrans);
  auto *pelanggan = new QFormLayout(grpPelanggan);
  edtPelanggan = AddHeaderField(pelanggan, "edtPelanggan", "Pelanggan", "btnCariPelanggan");
  edtAlamat = new QLineEdit(grpPelanggan);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  pelanggan->addRow("Alamat", edtAlamat);
  edtTermin = AddHeaderField(pelanggan, "edtTermin", "Termin", "btnCariTermin");
  dtpTglJatuhTempo = NewDatePicker("dtpTglJatuhTempo", "dd MMMM yyyy", grpPelanggan);
  pelanggan->addRow("Jatuh Tempo", dtpTglJatuhTempo);
  header->addWidget(grpJual);
  header->addWidget(grpPelanggan);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);

  auto *footer = new QHBoxLayout;
  auto *memo = new QVBoxLayout;
  memo->addWidget(new QLabel("Memo", pnlTrans));
  Memo = new QPlainTextEdit(pnlTrans);
  Memo->setObjectName("Memo");
  Memo->setFixedHeight(60);
  memo->addWidget(Memo);
  footer->addLayout(memo, 1);
  auto *sums = new QFormLayout;
  edtSubTotal = new TNumberEdit("edtSubTotal", pnlTrans);
  edtSubTotal->setReadOnly(true);
  sums->addRow("Subtotal", edtSubTotal);
  auto *disk = new QHBoxLayout;
  edtDiskPersen = new TNumberEdit("edtDiskPersen", pnlTrans);
  edtDiskPersen->SetDecimals(2);
  edtDiskNominal = new TNumberEdit("edtDiskNominal", pnlTrans);
  edtDiskNominal->setReadOnly(true);
  disk->addWidget(edtDiskPersen);
  disk->addWidget(edtDiskNominal);
  sums->addRow("Disk %", disk);
  edtDiskNilai = new TNumberEdit("edtDiskNilai", pnlTrans);
  sums->addRow("Disk Nilai", edtDiskNilai);
  footer->addLayout(sums);
  body->addLayout(footer);

  // The amount due in the title bar, large yellow on black.
  auto *total = static_cast<QHBoxLayout *>(pnlTitle->layout());
  auto *lblTotal = new QLabel("Total :", pnlTitle);
  lblTotal->setStyleSheet("color: rgb(241,236,61); font: bold 16px;");
  edtTotal = new TNumberEdit("edtTotal", pnlTitle);
  edtTotal->setEnabled(false);
  edtTotal->setFixedWidth(200);
  edtTotal->setAlignment(Qt::AlignRight);
  edtTotal->setStyleSheet("background: black; color: rgb(241,236,61); font: bold 18px;");
  total->insertWidget(total->count() - 1, lblTotal);  // left of the close button
  total->insertWidget(total->count() - 1, edtTotal);
}

void TfrmJualBarang::ResetTransaksi() {
  DocumentNumber.clear();
  for (THeaderField *f : {&edtKaryawan, &edtPenyimpanan, &edtPelanggan, &edtTermin}) SetHeader(*f, {}, {});
  edtAlamat->clear();
  Memo->clear();
  PriceLevel = {};
  dtpTglJual->setDate(QDate::currentDate());
  dtpTglJatuhTempo->setDate(QDate::currentDate());
  edtDiskPersen->SetValue(0);
  edtDiskNilai->SetValue(0);
  ExecSQL(QString("TRUNCATE ") + TempTableName);
  RefreshTemp();
  HitungTotal();
}

void TfrmJualBarang::LoadJual(const QString &nonota) {
  auto h = OpenQuery("SELECT j.*, t.termin, k.nama karyawan,p.nama pelanggan, p.alamat, p.telp, p.idharga, "
                     "g.asalgudang FROM jual j LEFT JOIN pelanggan p ON p.idpelanggan=j.idpelanggan LEFT JOIN "
                     "termin t ON t.idtermin=j.idtermin LEFT JOIN karyawan k ON k.idkaryawan=j.idkaryawan LEFT JOIN "
                     "gudang g ON g.idgudang=j.idgudang where j.nonota=" + QuoteText(nonota));
  ExecSQL(QString("DELETE FROM `") + TempTableName + "`;");
  if (h->IsEmpty()) {
    RefreshTemp();
    RaiseError("Data tidak ditemukan");
  }
  DocumentNumber = h->AsString("nonota");
  dtpTglJual->setDate(h->Value("tanggal").toDate());
  dtpTglJatuhTempo->setDate(h->Value("jatuhtempo").toDate());
  SetHeader(edtKaryawan, h->Value("idkaryawan"), h->AsString("karyawan"));
  SetHeader(edtPenyimpanan, h->Value("idgudang"), h->AsString("asalgudang"));
  SetHeader(edtTermin, h->Value("idtermin"), h->AsString("termin"));
  SetHeader(edtPelanggan, h->Value("idpelanggan"), h->AsString("pelanggan"));
  edtAlamat->setText(h->AsString("alamat"));
  PriceLevel = h->Value("idharga");
  // Every stored field comes back, so that a re-save keeps the document discounts and memo.
  edtDiskPersen->SetValue(h->AsFloat("diskpersen"));
  edtDiskNilai->SetValue(h->AsFloat("disknilai"));
  Memo->setPlainText(h->AsString("memo"));
  ExecSQL(QString(" insert into ") + TempTableName +
          " (nourut,kodebarang,namabarang,qty,qtyada, idsatuan,satuan,hargajual,diskpersen,disknilai,disktotal,"
          " subtotal,memo) select jd.nourut, jd.kodebarang, jd.namabarang, jd.qty, " + stockOf(h->Value("idgudang")) +
          ", jd.idsatuan, coalesce(s.satuan,''), jd.hargajual, jd.diskpersen, jd.disknilai,"
          " jd.hargajual*jd.diskpersen/100+jd.disknilai,"
          " (jd.hargajual-(jd.hargajual*jd.diskpersen/100+jd.disknilai))*jd.qty, jd.memo from jualdetail jd"
          " left join satuan s on s.idsatuan=jd.idsatuan where jd.nonota=" + QuoteText(nonota));
  RefreshTemp();
  HitungTotal();
}

void TfrmJualBarang::SetPelanggan(const QVariant &id, const QString &nama, const QString &alamat,
                                  const QVariant &idharga) {
  SetHeader(edtPelanggan, id, nama);
  edtAlamat->setText(alamat);
  PriceLevel = idharga;
}

void TfrmJualBarang::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmJualBarang::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtPenyimpanan, id, asalgudang);
}

void TfrmJualBarang::SetTermin(const TDataTermin &termin) {
  SetHeader(edtTermin, termin.idtermin, termin.termin);
  dtpTglJatuhTempo->setDate(JatuhTempo(dtpTglJual->date(), termin));
}

void TfrmJualBarang::btnCariPelangganClick() {
  const TDataPelanggan p = CariPelanggan(edtPelanggan.edit->text());
  if (!p.idpelanggan.isNull()) SetPelanggan(p.idpelanggan, p.nama, p.alamat, p.idharga);
}

void TfrmJualBarang::btnCariKaryawanClick() {
  const TDataKaryawan k = CariKaryawan(edtKaryawan.edit->text());
  if (!k.idkaryawan.isNull()) SetKaryawan(k.idkaryawan, k.nama);
}

void TfrmJualBarang::btnCariPenyimpananClick() {
  const TDataGudang g = CariGudang(edtPenyimpanan.edit->text());
  if (!g.idgudang.isNull()) SetGudang(g.idgudang, g.asalgudang);
}

void TfrmJualBarang::btnCariTerminClick() {
  const TDataTermin t = CariTermin(edtTermin.edit->text());
  if (!t.idtermin.isNull()) SetTermin(t);
}

void TfrmJualBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtPelanggan.edit, "Pelanggan", edtPelanggan.edit->text().trimmed().isEmpty());
  // Only the chosen warehouse's items at the customer's price level, with stock above zero.
  const TDataBarang b =
      keyword.isEmpty() ? CariBarang({}, " and bs.idgudang=" + QString::number(edtPenyimpanan.key.toInt()) +
                                             " and idharga=" + QString::number(PriceLevel.toInt()) +
                                             " having totalstok>0")
                        : GetBarang(keyword, edtPenyimpanan.key.toInt(), PriceLevel.toInt());
  if (keyword.isEmpty() && b.kodebarang.isEmpty()) Abort();  // search cancelled
  if (b.kodebarang.isEmpty() || b.idgudang.toInt() != edtPenyimpanan.key.toInt() || b.totalstok <= 0) {
    ShowWarning("Data tidak ditemukan");
    RefreshTemp();
    Abort();
  }
  UpdateLine(lineKey,
             {"kodebarang", "namabarang", "idsatuan", "satuan", "hargajual", "qty", "qtyada", "diskpersen", "disknilai",
              "disktotal", "subtotal"},
             {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, 1, b.totalstok, 0, 0, 0, b.hargajual});
}

void TfrmJualBarang::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty" && field != "hargajual" && field != "diskpersen" && field != "disknilai") return;
  auto l = OpenQuery("select qty, qtyada, hargajual, diskpersen, disknilai from " + TempTable + LineWhere(lineKey));
  if (l->IsEmpty()) return;
  double qty = l->AsFloat("qty");
  if (!l->IsNull("qtyada") && qty > l->AsFloat("qtyada")) {
    ShowInfo("Qty melebihi stok persediaan");
    qty = l->AsFloat("qtyada");
  }
  const double harga = l->AsFloat("hargajual");
  const double disktotal = l->AsFloat("diskpersen") / 100 * harga + l->AsFloat("disknilai");
  UpdateLine(lineKey, {"qty", "disktotal", "subtotal"}, {qty, disktotal, (harga - disktotal) * qty});
}

void TfrmJualBarang::HitungTotal() {
  const double subtotal =
      GetSQLValue(QString("select sum(subtotal) from ") + TempTableName + " where nourut <> '' ", NFieldKind::fkFloat)
          .toDouble();
  edtSubTotal->SetValue(subtotal);
  edtDiskNominal->SetValue(edtDiskPersen->Value() / 100 * subtotal);
  edtTotal->SetValue(subtotal - (edtDiskNominal->Value() + edtDiskNilai->Value()));
}

void TfrmJualBarang::btnSimpanClick() {
  CheckRequired(edtPelanggan.edit, "Pelanggan", edtPelanggan.edit->text().trimmed().isEmpty());
  CheckRequired(edtKaryawan.edit, "Karyawan", edtKaryawan.edit->text().trimmed().isEmpty());
  CheckRequired(edtTermin.edit, "Termin Pembayaran", edtTermin.edit->text().trimmed().isEmpty());
  HitungTotal();
  const QStringList fields{"tanggal", "idkaryawan", "idpelanggan", "idtermin", "jatuhtempo", "subtotal",
                           "diskpersen", "disknilai", "memo", "iduser", "idgudang", "posting"};
  const QStringList values{FormatDate("yyyy-mm-dd", dtpTglJual->date()), KeyText(edtKaryawan.key), KeyText(edtPelanggan.key),
                           KeyText(edtTermin.key), FormatDate("yyyy-mm-dd", dtpTglJatuhTempo->date()),
                           FloatToText(edtSubTotal->Value()), FloatToText(edtDiskPersen->Value()),
                           FloatToText(edtDiskNilai->Value()), Memo->toPlainText(), QString::number(CurrentUser.iduser),
                           KeyText(edtPenyimpanan.key), "1"};
  const QString stored = DocumentNumber;
  SaveAndClose([&](TOvDB *db) {
    if (!stored.isEmpty()) {
      DocumentNumber = stored;
      UpdateData("jual", fields, values, {"nonota"}, {stored}, true, db);
      DeleteData("jualdetail", {"nonota"}, {stored}, true, db);
      DeleteStockCard(DocJual, stored, db);
    } else {
      DocumentNumber = NewDocumentNumber(dkJual, db);
      if (DocumentNumber.isEmpty()) RaiseError("Penomoran \"Jual\" belum tersedia di database.");
      InsertData("jual", QStringList{"nonota"} + fields, QStringList{DocumentNumber} + values, true, db);
    }
    db->Execute("insert into jualdetail select " + QuoteText(DocumentNumber) +
                ",nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai,memo "
                "from jualdetailtemp where kodebarang<>''");
    BookStockCard("sp_kartu_stok_jual", DocumentNumber, db);
  }, dkJual);
}

void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved) {
  CloseFormsByClass("TfrmJualBarang", qApp, false);
  auto *form = new TfrmJualBarang(qApp);
  form->OnSaved = onSaved;
  try {
    if (!nonota.isEmpty()) {
      form->LoadJual(nonota);
    } else {
      form->ResetTransaksi();
      const TDataKaryawan k = GetKaryawan(CurrentUser.idkaryawan);
      if (!k.idkaryawan.isNull()) form->SetKaryawan(k.idkaryawan, k.nama);
    }
  } catch (const EOvError &) {
    delete form;  // the sale to open is gone: no window, no further message
    return;
  }
  form->ShowModal();
}
