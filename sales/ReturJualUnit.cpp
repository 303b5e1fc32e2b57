#include "sales/ReturJualUnit.h"

#include "data/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "sales/DataJualUnit.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const TempTableName = "returjual_detailtemp";

}  // namespace

TfrmReturJual::TfrmReturJual(QObject *owner, QWidget *parent)
  : TfrmEntry(TempTableName, "kodebarang", "(kodebarang) values ('')", owner, parent) {
  setObjectName("frmReturJual");
  setWindowTitle("Retur Jual");
  SetTitle(pnlTitle, "Retur Jual");
  resize(810, 540);
  ExecSQL(QString(" create temporary table if not exists ") + TempTableName + "( "
          "`kodebarang` varchar(20) DEFAULT NULL,"
          "`namabarang` varchar(50) DEFAULT NULL,"
          "`qty` decimal(19,4) DEFAULT NULL,"
          "`qtyjual` decimal(19,4) DEFAULT NULL,"
          "`idsatuan` int(11) DEFAULT NULL,"
          "`satuan` varchar(20) DEFAULT NULL,"
          "`memo` varchar(50) DEFAULT NULL,"
          "PRIMARY KEY (`kodebarang`)) ");

  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  auto *grp = new QGroupBox("Data Retur Penjualan  ", pnlTrans);
  auto *cols = new QHBoxLayout(grp);
  auto *left = new QFormLayout;
  auto *right = new QFormLayout;
  cols->addLayout(left);
  cols->addLayout(right);
  edtNoNota = AddHeaderField(left, "edtNoNota", "No. Nota Jual", "btnCariNoNota");
  dtpTglJual = NewDatePicker("dtpTglJual", "dd MMMM yyyy", grp);
  dtpTglJual->setEnabled(false);
  left->addRow("Tanggal Jual", dtpTglJual);
  dtpTglRetur = NewDatePicker("dtpTglRetur", "dd MMMM yyyy", grp);
  left->addRow("Tanggal Retur", dtpTglRetur);
  edtKaryawan = AddHeaderField(right, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtGudangRetur = AddHeaderField(right, "edtGudangRetur", "Gudang Retur", "btnCariGudangRetur");
  edtPelanggan = new QLineEdit(grp);
  edtPelanggan->setObjectName("edtPelanggan");
  edtPelanggan->setReadOnly(true);
  right->addRow("Pelanggan", edtPelanggan);
  edtAlamat = new QLineEdit(grp);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  right->addRow("Alamat", edtAlamat);
  header->addWidget(grp);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);
  body->addWidget(new QLabel("Memo", pnlTrans));
  edtMemo = new QPlainTextEdit(pnlTrans);
  edtMemo->setObjectName("edtMemo");
  edtMemo->setFixedHeight(60);
  body->addWidget(edtMemo);

  dbgTemp->SetColumns({{"kodebarang", "Kode", 100}, {"namabarang", "Nama Produk", 220}, {"qty", "Qty Retur", 70},
                       {"qtyjual", "Qty Jual", 70}, {"satuan", "Satuan", 70}, {"memo", "memo", 150}});
  dbgTemp->SetEditable({"kodebarang", "qty", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  OnClick(edtNoNota, [this] {
    const TDataJual j = CariJual(edtNoNota.edit->text());
    if (!j.nonota.isEmpty()) SetJual(j.nonota);
  });
  OnClick(edtKaryawan, [this] { btnCariKaryawanClick(); });
  OnClick(edtGudangRetur, [this] { btnCariGudangReturClick(); });
}

QString TfrmReturJual::limitSQL(const QString &nonota, const QString &kodebarang) const {
  return "select jd.qty - coalesce((select sum(rjd.qty) from returjual_detail rjd join returjual rj on "
         "rj.noreturjual=rjd.noreturjual where rj.nonota=jd.nonota and rjd.kodebarang=jd.kodebarang and "
         "rj.noreturjual<>" + QuoteText(DocumentNumber) + "),0) from jualdetail jd where jd.nonota=" +
         QuoteText(nonota) + " and jd.kodebarang=" + QuoteText(kodebarang);
}

void TfrmReturJual::ResetTransaksi() {
  DocumentNumber.clear();
  for (THeaderField *f : {&edtNoNota, &edtKaryawan, &edtGudangRetur}) SetHeader(*f, {}, {});
  edtPelanggan->clear();
  edtAlamat->clear();
  edtMemo->clear();
  dtpTglJual->setDate(QDate::currentDate());
  dtpTglRetur->setDate(QDate::currentDate());
  ExecSQL(QString("TRUNCATE ") + TempTableName);
  RefreshTemp();
}

void TfrmReturJual::SetJual(const QString &nonota) {
  auto j = OpenQuery("select j.nonota, j.tanggal, p.nama namapelanggan, p.alamat from jual j left join pelanggan p "
                     "on p.idpelanggan=j.idpelanggan where j.nonota=" + QuoteText(nonota));
  if (j->IsEmpty()) RaiseError("Data tidak ditemukan");
  SetHeader(edtNoNota, j->Value("nonota"), j->AsString("nonota"));
  dtpTglJual->setDate(j->Value("tanggal").toDate());
  edtPelanggan->setText(j->AsString("namapelanggan"));
  edtAlamat->setText(j->AsString("alamat"));
}

void TfrmReturJual::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmReturJual::SetGudangRetur(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtGudangRetur, id, asalgudang);
}

void TfrmReturJual::btnCariKaryawanClick() {
  const TDataKaryawan k = CariKaryawan(edtKaryawan.edit->text());
  if (!k.idkaryawan.isNull()) SetKaryawan(k.idkaryawan, k.nama);
}

void TfrmReturJual::btnCariGudangReturClick() {
  const TDataGudang g = CariGudang(edtGudangRetur.edit->text());
  if (!g.idgudang.isNull()) SetGudangRetur(g.idgudang, g.asalgudang);
}

void TfrmReturJual::LoadReturJual(const QString &noreturjual) {
  edtNoNota.button->hide();  // the sale of a stored return stays
  auto h = OpenQuery("select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggaljual,p.nama namapelanggan,"
                     "p.alamat from returjual rj left join karyawan k on k.idkaryawan=rj.idkaryawan left join gudang g "
                     "on g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan p on "
                     "p.idpelanggan=j.idpelanggan where rj.noreturjual=" + QuoteText(noreturjual));
  ExecSQL(QString("DELETE FROM ") + TempTableName);
  if (h->IsEmpty()) {
    RefreshTemp();
    RaiseError("Data tidak ditemukan");
  }
  DocumentNumber = h->AsString("noreturjual");
  SetHeader(edtNoNota, h->Value("nonota"), h->AsString("nonota"));
  dtpTglJual->setDate(h->Value("tanggaljual").toDate());
  dtpTglRetur->setDate(h->Value("tanggal").toDate());
  SetKaryawan(h->Value("idkaryawan"), h->AsString("namakaryawan"));
  SetGudangRetur(h->Value("idgudangretur"), h->AsString("asalgudang"));
  edtPelanggan->setText(h->AsString("namapelanggan"));
  edtAlamat->setText(h->AsString("alamat"));
  edtMemo->setPlainText(h->AsString("memo"));
  ExecSQL(QString(" insert into ") + TempTableName +
          " (kodebarang,namabarang,qty,qtyjual, idsatuan,satuan,memo) select rjd.kodebarang,b.nama namabarang,rjd.qty,"
          " (select jd.qty - coalesce((select sum(o.qty) from returjual_detail o join returjual orj on "
          "orj.noreturjual=o.noreturjual where orj.nonota=jd.nonota and o.kodebarang=jd.kodebarang and "
          "orj.noreturjual<>rj.noreturjual),0) from jualdetail jd where jd.nonota=rj.nonota and "
          "jd.kodebarang=rjd.kodebarang), rjd.idsatuan,s.satuan,rjd.memo from returjual_detail rjd"
          " left join returjual rj on rj.noreturjual=rjd.noreturjual left join barang b on b.kodebarang=rjd.kodebarang"
          " left join satuan s on s.idsatuan=rjd.idsatuan where rjd.noreturjual=" + QuoteText(noreturjual));
  RefreshTemp();
}

void TfrmReturJual::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtNoNota.edit, "No.Nota Penjualan", edtNoNota.edit->text().trimmed().isEmpty());
  if (keyword.isEmpty()) Abort();
  // Only the items of the sale can be returned, in the sale line's unit.
  auto l = OpenQuery("select jd.kodebarang, b.nama, jd.idsatuan, s.satuan from jualdetail jd left join barang b on "
                     "b.kodebarang=jd.kodebarang left join satuan s on s.idsatuan=jd.idsatuan where jd.nonota=" +
                     QuoteText(edtNoNota.edit->text()) + " and jd.kodebarang=" + QuoteText(keyword));
  if (l->IsEmpty()) {
    ShowWarning("Data tidak ditemukan");
    RefreshTemp();
    Abort();
  }
  const double limit = GetSQLValue(limitSQL(edtNoNota.edit->text(), keyword), NFieldKind::fkFloat).toDouble();
  UpdateLine(lineKey, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "qtyjual"},
             {l->Value("kodebarang"), l->Value("nama"), l->Value("idsatuan"), l->Value("satuan"), 0, limit});
}

void TfrmReturJual::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty") return;
  const double qty = LineValue(lineKey, "qty").toDouble();
  const double qtyjual = LineValue(lineKey, "qtyjual").toDouble();
  if (qty > qtyjual) {
    ShowInfo("Qty melebihi stok penjualan");
    UpdateLine(lineKey, {"qty"}, {qtyjual});
  } else if (qty < 0) {
    ShowInfo("Qty retur tidak boleh negatif");
    UpdateLine(lineKey, {"qty"}, {0});
  }
}

void TfrmReturJual::btnSimpanClick() {
  CheckRequired(edtNoNota.edit, "Nomor Nota Penjualan", edtNoNota.edit->text().trimmed().isEmpty());
  CheckRequired(edtKaryawan.edit, "Karyawan", edtKaryawan.edit->text().trimmed().isEmpty());
  CheckRequired(edtGudangRetur.edit, "Gudang Retur", edtGudangRetur.edit->text().trimmed().isEmpty());
  if (GetSQLValue(QString("select count(*) from ") + TempTableName + " where kodebarang<>'' and qty>0",
                  NFieldKind::fkInteger).toInt() == 0) {
    dbgTemp->setFocus();
    ShowWarning("Detail barang yang diretur harus diisi", true);
  }
  const QString nonota = edtNoNota.edit->text();
  const QStringList fields{"tanggal", "nonota", "idkaryawan", "idgudangretur", "memo", "iduser", "posting"};
  const QStringList values{FormatDate("yyyy-mm-dd", dtpTglRetur->date()), nonota, KeyText(edtKaryawan.key),
                           KeyText(edtGudangRetur.key), edtMemo->toPlainText(), QString::number(CurrentUser.iduser), "1"};
  const QString stored = DocumentNumber;
  SaveAndClose([&](TOvDB *db) {
    if (!stored.isEmpty()) {
      DocumentNumber = stored;
      UpdateData("returjual", fields, values, {"noreturjual"}, {stored}, true, db);
      DeleteData("returjual_detail", {"noreturjual"}, {stored}, true, db);
      DeleteStockCard(DocReturJual, stored, db);
    } else {
      DocumentNumber = NewDocumentNumber(dkReturJual, db);
      if (DocumentNumber.isEmpty()) RaiseError("Penomoran \"returjual\" belum tersedia di database.");
      InsertData("returjual", QStringList{"noreturjual"} + fields, QStringList{DocumentNumber} + values, true, db);
    }
    db->Execute("insert into returjual_detail  select " + QuoteText(DocumentNumber) +
                " ,kodebarang,qty,idsatuan,memo  from returjual_detailtemp where kodebarang<>'' and qty>0");
    // Checked again with the lines written: another workstation may have returned the same goods.
    const qlonglong over = db->GetSQLValue(
        "select count(*) from returjual_detail r where r.noreturjual=" + QuoteText(DocumentNumber) +
        " and r.qty > coalesce((select jd.qty from jualdetail jd where jd.nonota=" + QuoteText(nonota) +
        " and jd.kodebarang=r.kodebarang),0) - coalesce((select sum(o.qty) from returjual_detail o join returjual orj"
        " on orj.noreturjual=o.noreturjual where orj.nonota=" + QuoteText(nonota) +
        " and o.kodebarang=r.kodebarang and o.noreturjual<>r.noreturjual),0)", NFieldKind::fkInteger).toLongLong();
    if (over > 0) RaiseError("Qty melebihi stok penjualan");
    BookStockCard("sp_kartu_stok_returjual", DocumentNumber, db);
    UpdateData("jual", {"retur"}, {"1"}, {"nonota"}, {nonota}, true, db);
  }, dkReturJual);
}

void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved) {
  CloseFormsByClass("TfrmReturJual", qApp, false);
  auto *form = new TfrmReturJual(qApp);
  form->OnSaved = onSaved;
  try {
    if (!noreturjual.isEmpty()) {
      form->LoadReturJual(noreturjual);
    } else {
      form->ResetTransaksi();
      if (!nonota.isEmpty()) form->SetJual(nonota);
      const TDataKaryawan k = GetKaryawan(CurrentUser.idkaryawan);
      if (!k.idkaryawan.isNull()) form->SetKaryawan(k.idkaryawan, k.nama);
    }
  } catch (const EOvError &) {
    delete form;  // the document to open is gone: no window, no further message
    return;
  }
  form->ShowModal();
}
