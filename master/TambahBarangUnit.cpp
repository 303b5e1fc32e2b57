#include "master/TambahBarangUnit.h"

#include "data/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/StokSaldo.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/KeywordFilter.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/OvMessages.h"
#include "framework/Panel.h"
#include "master/GudangUnit.h"
#include "master/KategoriBarangUnit.h"
#include "master/SatuanUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum { tabUmum, tabHarga, tabSatuan, tabStok, tabAktifitas };

const char *const ScratchTables =
  "create temporary table if not exists barang_hargatemp (idharga int not null, hargajual decimal(19,4) null, "
  "idsatuan int null, satuan varchar(30) null, tanda varchar(2) default '/', primary key (idharga));"
  "create temporary table if not exists barang_satuantemp (jumlahkonv decimal(19,4) default 1, "
  "idsatuan_konv int not null, satuan_konv varchar(30) null, tanda varchar(2) default '=', "
  "jumlahasli decimal(19,4) default 0, idsatuan_asli int not null, satuan_asli varchar(30) null, "
  "primary key (idsatuan_konv));"
  "create temporary table if not exists barang_stoktemp (idgudang int not null, asalgudang varchar(20) null, "
  "stok decimal(19,4) default 0, primary key (idgudang))";
const char *const EmptyScratchTables = "truncate barang_hargatemp; truncate barang_satuantemp; truncate barang_stoktemp";

// One select per document kind: label, number column, detail and header tables, warehouse column.
struct TActivity {
  const char *label, *number, *detail, *header, *gudang;
};
const TActivity Activities[] = {
  {"Penjualan", "nonota", "jualdetail", "jual", "h.idgudang"},
  {"Pembelian", "nofaktur", "belidetail", "beli", "h.idgudang"},
  {"Penyesuaian", "nostoktaking", "stoktaking_detail", "stoktaking", "d.idgudang"},
  {"Mutasi Asal", "nomutasistok", "mutasistok_detail", "mutasistok", "h.idgudang_asal"},
  {"Mutasi Tujuan", "nomutasistok", "mutasistok_detail", "mutasistok", "h.idgudang_tujuan"},
  {"Retur Jual", "noreturjual", "returjual_detail", "returjual", "h.idgudangretur"},
  {"Retur Beli", "noreturbeli", "returbeli_detail", "returbeli", "h.idgudang"},
};

QString activitySQL(const QString &kode) {
  QStringList selects;
  for (const TActivity &a : Activities)
    selects << QString("select '%1' jenistransaksi, d.%2 kodetransaksi, d.kodebarang, h.tanggal, %5 idgudang, "
                       "g.asalgudang, h.posting, d.qty, d.idsatuan, s.satuan from %3 d join %4 h on h.%2=d.%2 "
                       "left join gudang g on g.idgudang=%5 left join satuan s on s.idsatuan=d.idsatuan "
                       "where d.kodebarang=%6")
                 .arg(a.label, a.number, a.detail, a.header, a.gudang, QuoteText(kode));
  return selects.join("\nunion all\n") + "\norder by tanggal";
}

TOvDataSet *scratchQuery(const QString &name, const QString &sql, QObject *parent) {
  auto *q = new TOvDataSet(OvDB, parent);
  q->setObjectName(name);
  q->SetSQL(sql);
  q->SetReadOnly(true);
  SetFieldFormats(q);
  return q;
}

QString literal(const QVariant &v) { return TOvDB::SqlLiteral(v); }

}  // namespace

TfrmTambahBarang::TfrmTambahBarang(QObject *owner) : TfrmTransaksi(owner) {
  setObjectName("frmTambahBarang");
  setWindowTitle("Data Produk");
  SetTitle(pnlTitle, windowTitle());
  resize(720, 520);
  SetBatalCloses(true);
  OvDB->Execute(ScratchTables);
  OvDB->Execute(EmptyScratchTables);

  qryHarga = scratchQuery("qryHarga", "select bh.*\nfrom barang_hargatemp bh\nwhere true", this);
  qrySatuan = scratchQuery("qrySatuan", "select bs.*\nfrom barang_satuantemp bs\nwhere true", this);
  qryStok = scratchQuery("qryStok", "select bs.*\nfrom barang_stoktemp bs\nwhere true", this);
  qryAktifitas = scratchQuery("qryAktifitas", QString(), this);

  auto *layout = new QVBoxLayout(pnlTrans);
  layout->setContentsMargins(4, 4, 4, 4);
  pgcBarang = new QTabWidget(pnlTrans);
  pgcBarang->setObjectName("pgcBarang");
  layout->addWidget(pgcBarang);
  const char *names[] = {"tsUmum", "tsHarga", "tsSatuan", "tsPenyimpanan", "tsAktifitas"};
  const char *captions[] = {"Umum", "Harga", "Satuan", "Penyimpanan", "Aktifitas"};
  for (int i = 0; i < 5; ++i) {
    auto *page = new QWidget(pgcBarang);
    page->setObjectName(names[i]);
    pgcBarang->addTab(page, captions[i]);
  }
  createUmum(pgcBarang->widget(tabUmum));
  createHarga(pgcBarang->widget(tabHarga));
  createSatuan(pgcBarang->widget(tabSatuan));
  createStok(pgcBarang->widget(tabStok));
  createAktifitas(pgcBarang->widget(tabAktifitas));
  pgcBarang->setTabVisible(tabSatuan, false);
  connect(pgcBarang, &QTabWidget::currentChanged, this, [this](int index) { RunGuarded([&] { tabChanged(index); }); });
}

void TfrmTambahBarang::createUmum(QWidget *page) {
  auto *form = new QFormLayout(page);
  auto edit = [page](const char *name) {
    auto *e = new QLineEdit(page);
    e->setObjectName(name);
    return e;
  };
  auto withButton = [this, page](QLineEdit *e, const char *name, void (TfrmTambahBarang::*handler)()) {
    e->setReadOnly(true);
    auto *row = new QWidget(page);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e, 1);
    auto *b = new QToolButton(row);
    b->setObjectName(name);
    b->setToolTip("Pencarian");
    SetGlyph(b, biSearch);
    h->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
    return std::make_pair(row, b);
  };
  edtkodebarang = edit("edtkodebarang");
  edtkodebarang->setMaxLength(20);
  edtbarcode = edit("edtbarcode");
  edttipe = new QComboBox(page);
  edttipe->setObjectName("edttipe");
  edttipe->addItems({"Barang", "Jasa"});
  edttipe->setCurrentIndex(-1);
  edtKategori = edit("edtKategori");
  auto [kategoriRow, cariKategori] = withButton(edtKategori, "btnCariKategori", &TfrmTambahBarang::btnCariKategoriClick);
  btnCariKategori = cariKategori;
  edtnama = edit("edtnama");
  dbmmomemo = new QPlainTextEdit(page);
  dbmmomemo->setObjectName("dbmmomemo");
  dbmmomemo->setFixedHeight(60);
  dbmmomemo->setTabChangesFocus(true);
  edtSatuan = edit("edtSatuan");
  auto [satuanRow, cariSatuan] = withButton(edtSatuan, "btnCariSatuan", &TfrmTambahBarang::btnCariSatuanClick);
  btnCariSatuan = cariSatuan;
  form->addRow("Kode Produk", edtkodebarang);
  form->addRow("Barcode", edtbarcode);
  form->addRow("Tipe", edttipe);
  form->addRow("Kategori", kategoriRow);
  form->addRow("Nama", edtnama);
  form->addRow("Memo", dbmmomemo);
  form->addRow("Satuan", satuanRow);
  auto *heading = new QLabel("Karakteristik Produk :", page);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  form->addRow(heading);
  auto check = [page, form](const char *name, const char *caption) {
    auto *c = new QCheckBox(caption, page);
    c->setObjectName(name);
    form->addRow(QString(), c);
    return c;
  };
  dbchkberpajak = check("dbchkberpajak", "Berpajak");
  dbchkmultisatuan = check("dbchkmultisatuan", "Multi Satuan");
  dbchkkonsinyasi = check("dbchkkonsinyasi", "Konsinyasi");
  chktutup = check("chktutup", "Tutup");
  connect(dbchkmultisatuan, &QCheckBox::toggled, this, [this] { showKonversiTab(); });
  edttotalstok = edit("edttotalstok");
  edttotalstok->setReadOnly(true);
  edttotalstok->setAlignment(Qt::AlignRight);
  form->addRow("TOTAL STOK", edttotalstok);
}

void TfrmTambahBarang::createHarga(QWidget *page) {
  auto *v = new QVBoxLayout(page);
  auto *top = new QHBoxLayout;
  edtHargaPokok = new TNumberEdit("edtHargaPokok", page);
  edtsatuan1 = new QLineEdit(page);
  edtsatuan1->setObjectName("edtsatuan1");
  edtsatuan1->setReadOnly(true);
  top->addWidget(new QLabel("HPP Terakhir", page));
  top->addWidget(edtHargaPokok);
  top->addWidget(new QLabel("  /  ", page));
  top->addWidget(edtsatuan1);
  top->addStretch();
  v->addLayout(top);
  dbgHarga = new TDBGrid(page);
  dbgHarga->setObjectName("dbgHarga");
  dbgHarga->SetDataSet(qryHarga);
  dbgHarga->SetColumns({{"idharga", "Harga Ke #", 80, Qt::AlignCenter}, {"hargajual", "Harga Jual", 120},
                        {"tanda", "/", 30}, {"satuan", "Satuan", 120}});
  dbgHarga->SetEditable({"hargajual"}, [this](int row, const QString &, const QVariant &value) {
    ExecSQL("update barang_hargatemp set hargajual=" + literal(value.toString().isEmpty() ? QVariant() : value) +
            " where idharga=" + qryHarga->Value(row, "idharga").toString());
    RefreshData(qryHarga, 0);
  });
  // The unit of a price row is chosen from the unit list (a double click on its cell).
  connect(dbgHarga, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
    if (dbgHarga->ColumnFieldName(index.column()) == "satuan")
      RunGuarded([&] { PilihSatuan(qryHarga->AsString("satuan"), NSatuanTarget::stHarga); });
  });
  v->addWidget(dbgHarga);
}

void TfrmTambahBarang::createSatuan(QWidget *page) {
  auto *v = new QVBoxLayout(page);
  dbgSatuan = new TDBGrid(page);
  dbgSatuan->setObjectName("dbgSatuan");
  dbgSatuan->SetDataSet(qrySatuan);
  dbgSatuan->SetColumns({{"jumlahkonv", "qty konv", 70}, {"satuan_konv", "Satuan konv", 120}, {"tanda", "=", 30},
                         {"jumlahasli", "qty asli", 80}, {"satuan_asli", "Satuan asli", 120}});
  dbgSatuan->SetEditable({"jumlahasli"}, [this](int row, const QString &, const QVariant &value) {
    ExecSQL("update barang_satuantemp set jumlahasli=" + literal(value.toDouble()) +
            " where idsatuan_konv=" + qrySatuan->Value(row, "idsatuan_konv").toString());
    RefreshData(qrySatuan, 0);
  });
  connect(dbgSatuan, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
    if (dbgSatuan->ColumnFieldName(index.column()) == "satuan_konv")
      RunGuarded([&] { PilihSatuan(qrySatuan->AsString("satuan_konv"), NSatuanTarget::stKonversi); });
  });
  auto *add = new QToolButton(page);
  add->setObjectName("btnTambahSatuan");
  add->setText("Tambah Satuan");
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SetGlyph(add, biAdd);
  connect(add, &QToolButton::clicked, this, [this] { RunGuarded([&] { PilihSatuan({}, NSatuanTarget::stKonversiBaru); }); });
  v->addWidget(dbgSatuan);
  v->addWidget(add, 0, Qt::AlignLeft);
}

void TfrmTambahBarang::createStok(QWidget *page) {
  auto *v = new QVBoxLayout(page);
  dbgStok = new TDBGrid(page);
  dbgStok->setObjectName("dbgStok");
  dbgStok->SetDataSet(qryStok);
  dbgStok->SetColumns({{"asalgudang", "Penyimpanan", 220}, {"stok", "Stok", 90}});
  connect(dbgStok, &QAbstractItemView::doubleClicked, this, [this] {
    RunGuarded([&] { PilihGudang(qryStok->IsEmpty() ? QString() : qryStok->AsString("asalgudang"), qryStok->IsEmpty()); });
  });
  auto *add = new QToolButton(page);
  add->setObjectName("btnTambahGudang");
  add->setText("Tambah Penyimpanan");
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SetGlyph(add, biAdd);
  connect(add, &QToolButton::clicked, this, [this] { RunGuarded([&] { PilihGudang({}, true); }); });
  v->addWidget(dbgStok);
  v->addWidget(add, 0, Qt::AlignLeft);
}

void TfrmTambahBarang::createAktifitas(QWidget *page) {
  auto *v = new QVBoxLayout(page);
  auto *search = new QHBoxLayout;
  edtCariAktifitas = new QLineEdit(page);
  edtCariAktifitas->setObjectName("edtCariAktifitas");
  edtCariAktifitas->setClearButtonEnabled(true);
  search->addWidget(new QLabel("Pencarian", page));
  search->addWidget(edtCariAktifitas, 1);
  dbgAktifitas = new TDBGrid(page);
  dbgAktifitas->setObjectName("dbgAktifitas");
  dbgAktifitas->SetDataSet(qryAktifitas);
  dbgAktifitas->SetColumns({{"tanggal", "Tanggal", 90}, {"jenistransaksi", "Transaksi", 100},
                            {"kodetransaksi", "No.Transaksi", 100}, {"qty", "Qty", 60}, {"satuan", "Satuan", 60},
                            {"asalgudang", "Asal Gudang", 110}, {"posting", "Posting", 50, {}, true, true}});
  dbgAktifitas->SetFilterCells(true);
  dbgAktifitas->SetEmptyText("Belum ada transaksi");
  AttachSearchBox(edtCariAktifitas, qryAktifitas);
  v->addLayout(search);
  v->addWidget(dbgAktifitas);
}

// --- opening ---------------------------------------------------------------------------------------

void TfrmTambahBarang::Open(const TOvDataSet *list, bool isNew) {
  IsNew = isNew || !list || !list->Active() || list->IsEmpty();
  ExecSQL(EmptyScratchTables);
  edttipe->setCurrentIndex(-1);
  if (IsNew) {
    dbchkmultisatuan->setChecked(false);
    showKonversiTab();
    return;
  }
  // Every field Simpan writes is shown from the start, whichever tab the user visits.
  OldKode = list->AsString("kodebarang");
  edtkodebarang->setText(OldKode);
  edtbarcode->setText(list->AsString("barcode"));
  edttipe->setCurrentIndex(edttipe->findText(list->AsString("tipe")));
  idkategori = list->Value("idkategori");
  edtKategori->setText(list->AsString("kategori"));
  edtnama->setText(list->AsString("nama"));
  dbmmomemo->setPlainText(list->AsString("memo"));
  idsatuan = list->Value("idsatuan");
  edtSatuan->setText(list->AsString("satuan"));
  edtsatuan1->setText(list->AsString("satuan"));
  dbchkberpajak->setChecked(list->AsInteger("berpajak") == 1);
  dbchkmultisatuan->setChecked(list->AsInteger("multisatuan") == 1);
  dbchkkonsinyasi->setChecked(list->AsInteger("konsinyasi") == 1);
  chktutup->setChecked(list->AsInteger("tutup") == 1);
  edttotalstok->setText(FormatAmount(list->AsFloat("totalstok")));
  edtHargaPokok->SetValue(list->AsFloat("hargapokok"));
  showKonversiTab();
  LoadBarang(OldKode);
}

void TfrmTambahBarang::LoadBarang(const QString &kode) {
  const QString key = QuoteText(kode);
  ExecSQL("insert into barang_hargatemp (idharga, hargajual, idsatuan, satuan, tanda) "
          "select bh.idharga, bh.hargajual, bh.idsatuan, s.satuan, '/' from barang_harga bh "
          "left join satuan s on s.idsatuan=bh.idsatuan where bh.kodebarang=" + key);
  ExecSQL("insert into barang_satuantemp (jumlahkonv, idsatuan_konv, satuan_konv, tanda, jumlahasli, idsatuan_asli, satuan_asli) "
          "select bs.jumlahkonv, bs.idsatuan_konv, s1.satuan, '=', bs.jumlahasli, bs.idsatuan_asli, s2.satuan "
          "from barang_satuan bs left join satuan s1 on s1.idsatuan=bs.idsatuan_konv "
          "left join satuan s2 on s2.idsatuan=bs.idsatuan_asli where bs.kodebarang=" + key);
  ExecSQL("insert into barang_stoktemp (idgudang, asalgudang, stok) "
          "select bt.idgudang, g.asalgudang, " + StokGudangSQL("bt.kodebarang", "bt.idgudang") +
          " from barang_stok bt left join gudang g on g.idgudang=bt.idgudang where bt.kodebarang=" + key);
}

void TfrmTambahBarang::InsertRows(const QString &table, const QStringList &fields, int count, const QStringList &values) {
  QStringList tuples;
  for (int i = 1; i <= count; ++i) {
    QStringList row;
    for (const QString &v : values) row << (v == "i" ? QString::number(i) : v);
    tuples << "(" + row.join(",") + ")";
  }
  ExecSQL("insert ignore into " + table + " (" + fields.join(",") + ") values " + tuples.join(","));
}

void TfrmTambahBarang::showKonversiTab() { pgcBarang->setTabVisible(tabSatuan, dbchkmultisatuan->isChecked()); }

void TfrmTambahBarang::tabChanged(int index) {
  if (index == tabHarga || index == tabSatuan || index == tabStok) {
    SaveCheck();
    if (index == tabHarga) {
      InsertRows("barang_hargatemp", {"idharga"}, 16, {"i"});
      RefreshData(qryHarga, 0);
    }
    if (index == tabSatuan) RefreshData(qrySatuan, 0);
    if (index == tabStok) RefreshData(qryStok, 0);
  }
  if (index == tabAktifitas) {
    qryAktifitas->SetSQL(activitySQL(edtkodebarang->text()));
    RefreshData(qryAktifitas, 2);
  }
  m_lastTab = index;
}

// --- choosing --------------------------------------------------------------------------------------

void TfrmTambahBarang::btnCariKategoriClick() {
  CheckRequired(edttipe, "Tipe", edttipe->currentText().trimmed().isEmpty());
  const TDataKategoriBarang k = CariKategori(edtKategori->text(), "tipe=" + QuoteText(edttipe->currentText()));
  if (k.idkategori.isNull()) return;
  idkategori = k.idkategori;
  edtKategori->setText(k.kategori);
}

void TfrmTambahBarang::btnCariSatuanClick() {
  const TDataSatuan s = CariSatuan(edtSatuan->text());
  if (s.idsatuan.isNull()) return;
  idsatuan = s.idsatuan;
  edtSatuan->setText(s.satuan);
  edtsatuan1->setText(s.satuan);
}

void TfrmTambahBarang::PilihSatuan(const QString &keyword, NSatuanTarget target) {
  const TDataSatuan s = CariSatuan(keyword);
  if (s.idsatuan.isNull()) Abort();
  if (target == NSatuanTarget::stHarga) {
    if (qryHarga->IsEmpty()) Abort();
    ExecSQL("update barang_hargatemp set idsatuan=" + literal(s.idsatuan) + ", satuan=" + QuoteText(s.satuan) +
            ", hargajual=coalesce(hargajual,0) where idharga=" + qryHarga->AsString("idharga"));
    RefreshData(qryHarga, 0);
    return;
  }
  // One converted unit holds jumlahasli base units; the user types that number next.
  const bool replace = target == NSatuanTarget::stKonversi && !qrySatuan->IsEmpty();
  if (replace) ExecSQL("delete from barang_satuantemp where idsatuan_konv=" + qrySatuan->AsString("idsatuan_konv"));
  ExecSQL("insert into barang_satuantemp (jumlahkonv, idsatuan_konv, satuan_konv, tanda, jumlahasli, idsatuan_asli, satuan_asli) "
          "values (1, " + literal(s.idsatuan) + ", " + QuoteText(s.satuan) + ", '=', 1, " + literal(idsatuan) + ", " +
          QuoteText(edtSatuan->text()) + ") on duplicate key update satuan_konv=values(satuan_konv)");
  RefreshData(qrySatuan, 0);
  qrySatuan->Locate("idsatuan_konv", s.idsatuan);
}

void TfrmTambahBarang::PilihGudang(const QString &keyword, bool newRow) {
  // A warehouse that holds stock of the item keeps its row.
  if (!newRow && !qryStok->IsEmpty() && qryStok->AsFloat("stok") > 0) return;
  const TDataGudang g = CariGudang(keyword);
  if (g.idgudang.isNull()) Abort();
  if (!newRow && !qryStok->IsEmpty())
    ExecSQL("delete from barang_stoktemp where idgudang=" + qryStok->AsString("idgudang"));
  ExecSQL("insert ignore into barang_stoktemp (idgudang, asalgudang, stok) values (" + literal(g.idgudang) + ", " +
          QuoteText(g.asalgudang) + ", 0)");
  RefreshData(qryStok, 0);
  qryStok->Locate("idgudang", g.idgudang);
}

// --- saving ----------------------------------------------------------------------------------------

void TfrmTambahBarang::SaveCheck() {
  const std::pair<QWidget *, QString> required[] = {{edtkodebarang, "Kode"}, {edtnama, "Nama"}, {edttipe, "Tipe"},
                                                    {edtKategori, "Kategori"}, {edtSatuan, "Satuan"}};
  for (const auto &[control, caption] : required) {
    const QString text = control == edttipe ? edttipe->currentText() : static_cast<QLineEdit *>(control)->text();
    if (!text.trimmed().isEmpty()) continue;
    QSignalBlocker block(pgcBarang);
    pgcBarang->setCurrentIndex(tabUmum);
    CheckRequired(control, caption, true);
  }
  if (dbchkmultisatuan->isChecked() &&
      GetSQLValue("select count(*) from barang_satuantemp where jumlahasli<=0 or jumlahasli is null").toInt() > 0) {
    QSignalBlocker block(pgcBarang);
    pgcBarang->setCurrentIndex(tabSatuan);
    ShowWarning("Qty asli satuan konversi harus lebih dari 0", true);
  }
}

void TfrmTambahBarang::btnSimpanClick() {
  SaveCheck();
  const QString kode = edtkodebarang->text().trimmed();
  const QString key = QuoteText(kode);
  const QStringList fields = {"kodebarang", "Barcode", "nama", "memo", "tipe", "idkategori", "idsatuan", "hargapokok",
                              "berpajak", "multisatuan", "konsinyasi", "tutup", "iduser", "tgledit"};
  auto text = [](const QString &s) { return s.isEmpty() ? QString("null") : QuoteText(s); };
  const QStringList values = {key, text(edtbarcode->text()), text(edtnama->text()), text(dbmmomemo->toPlainText()),
                              text(edttipe->currentText()), literal(idkategori), literal(idsatuan),
                              literal(edtHargaPokok->Value()), dbchkberpajak->isChecked() ? "1" : "0",
                              dbchkmultisatuan->isChecked() ? "1" : "0", dbchkkonsinyasi->isChecked() ? "1" : "0",
                              chktutup->isChecked() ? "1" : "0", QString::number(CurrentUser.iduser), "now()"};
  const bool multisatuan = dbchkmultisatuan->isChecked();
  // The item and all its rows are written together or not at all.
  SaveDocument([&](TOvDB *db) {
    if (IsNew) {
      InsertData("barang", fields, values, false, db);
    } else {
      const QString oldKey = QuoteText(OldKode);
      if (OldKode != kode) db->Execute("delete from barang_stok where kodebarang=" + oldKey);
      UpdateData("barang", fields, values, {"kodebarang"}, {oldKey}, false, db);
      if (OldKode != kode) {
        db->Execute("update barang_harga set kodebarang=" + key + " where kodebarang=" + oldKey);
        db->Execute("update barang_satuan set kodebarang=" + key + " where kodebarang=" + oldKey);
      }
    }
    db->Execute("delete from barang_harga where kodebarang=" + key);
    // A price without a unit is a price per base unit.
    db->Execute("insert into barang_harga select " + key + ",bh.idharga,bh.hargajual,coalesce(bh.idsatuan," +
                literal(idsatuan) + ") from barang_hargatemp bh where isnull(bh.hargajual)=false");
    if (multisatuan) {
      db->Execute("delete from barang_satuan where kodebarang=" + key);
      db->Execute("insert into barang_satuan select " + key +
                  ",bs.jumlahkonv,bs.idsatuan_konv,bs.jumlahasli,bs.idsatuan_asli from barang_satuantemp bs "
                  "where isnull(bs.idsatuan_konv)=false");
    }
    db->Execute("delete from barang_stok where kodebarang=" + key);
    db->Execute("insert into barang_stok(kodebarang,idgudang) select " + key + ",bt.idgudang from barang_stoktemp bt");
  });
  IsNew = false;
  OldKode = kode;
  ShowWarning("Data telah disimpan.");
}

void ShowTambahBarang(TOvDataSet *list, bool isNew, const std::function<void()> &onSaved) {
  auto *editor = new TfrmTambahBarang(nullptr);
  editor->setAttribute(Qt::WA_DeleteOnClose, false);
  std::unique_ptr<TfrmTambahBarang> owner(editor);
  RunGuarded([&] {
    editor->Open(list, isNew);
    editor->ShowModal();
  });
  if (onSaved) onSaved();
}
