/*
 * Builds the item editor: five tabs for general data, prices, unit conversions, storage and
 * activity, laid out on the transaction form's panel, with each grid bound to a read-only query.
 * Header fields are typed into plain controls. Price, conversion and warehouse choices go straight
 * into m_doc through its setters, and the matching query is reloaded afterwards. Entering the
 * price, unit or storage tab runs SaveCheck first, so those tabs open only once the required
 * fields are filled. btnSimpanClick collects the controls into a TBarangHeader and passes it to
 * m_doc.Save.
 */
#include "master/TambahBarangUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TextLimits.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/InputNames.h"
#include "framework/KeywordFilter.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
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

// Tab indices in the order the constructor adds the pages; tabStok is the page named
// tsPenyimpanan.
enum { tabUmum, tabHarga, tabSatuan, tabStok, tabAktifitas };

// A read-only query on the OvDB connection, owned by parent and findable by name, with field
// formats applied; qryAktifitas starts with empty SQL and gets its text in tabChanged.
TOvDataSet *scratchQuery(const QString &name, const QString &sql, QObject *parent) {
  auto *q = new TOvDataSet(OvDB, parent);
  q->setObjectName(name);
  q->SetSQL(sql);
  q->SetReadOnly(true);
  SetFieldFormats(q);
  return q;
}

}  // namespace

TfrmTambahBarang::TfrmTambahBarang(QObject *owner) : TfrmTransaksi(owner) {
  setObjectName("frmTambahBarang");
  setWindowTitle("Data Produk");
  SetTitle(pnlTitle, windowTitle());
  setAttribute(Qt::WA_DeleteOnClose, false);  // its opener owns it
  resize(720, 520);
  SetBatalCloses(true);

  qryHarga = scratchQuery("qryHarga", TBarangDoc::HargaSQL, this);
  qrySatuan = scratchQuery("qrySatuan", TBarangDoc::SatuanSQL, this);
  qryStok = scratchQuery("qryStok", TBarangDoc::StokSQL, this);
  qryAktifitas = scratchQuery("qryAktifitas", QString(), this);

  auto *layout = new QVBoxLayout(pnlTrans);
  layout->setContentsMargins(4, 4, 4, 4);
  pgcBarang = new QTabWidget(pnlTrans);
  pgcBarang->setObjectName("pgcBarang");
  layout->addWidget(pgcBarang);
  // Both arrays follow the enum order, and the loop count of 5 must match their length.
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
  // The conversion tab starts hidden; showKonversiTab shows it only while Multi Satuan is ticked.
  pgcBarang->setTabVisible(tabSatuan, false);
  // This fires on every switch, including ones made in code; SaveCheck and StartNext block the tab
  // widget's signals when they switch tabs themselves, so tabChanged does not run again inside
  // them.
  connect(pgcBarang, &QTabWidget::currentChanged, this, [this](int index) { RunGuarded([&] { tabChanged(index); }); });
}

void TfrmTambahBarang::createUmum(QWidget *page) {
  auto *form = new QFormLayout(page);
  auto edit = [page](const char *name) {
    auto *e = new QLineEdit(page);
    e->setObjectName(name);
    return e;
  };
  // Makes the box read-only and puts it beside a search button that calls the handler through the
  // member pointer. Category and unit text can then change only through the lookups, which keeps
  // idkategori and idsatuan in step with the text. It returns the row for the form and the button.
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
  edtbarcode = edit("edtbarcode");
  edttipe = new QComboBox(page);
  edttipe->setObjectName("edttipe");
  edttipe->addItems({"Barang", "Jasa"});
  // Index -1 leaves Tipe empty, so SaveCheck and the category lookup both require a choice.
  edttipe->setCurrentIndex(-1);
  edtKategori = edit("edtKategori");
  auto [kategoriRow, cariKategori] = withButton(edtKategori, "btnCariKategori", &TfrmTambahBarang::btnCariKategoriClick);
  btnCariKategori = cariKategori;
  edtnama = edit("edtnama");
  dbmmomemo = new QPlainTextEdit(page);
  dbmmomemo->setObjectName("dbmmomemo");
  dbmmomemo->setFixedHeight(60);
  dbmmomemo->setTabChangesFocus(true);
  // The text boxes take no more than the item's row holds.
  const QHash<QString, qint64> limits = TextColumnLimits("barang");
  const std::pair<QLineEdit *, const char *> boxes[] = {
    {edtkodebarang, "kodebarang"}, {edtbarcode, "barcode"}, {edtnama, "nama"}};
  for (const auto &[box, column] : boxes)
    if (const qint64 chars = limits.value(column); chars > 0) box->setMaxLength(int(chars));
  edtSatuan = edit("edtSatuan");
  auto [satuanRow, cariSatuan] = withButton(edtSatuan, "btnCariSatuan", &TfrmTambahBarang::btnCariSatuanClick);
  btnCariSatuan = cariSatuan;
  form->addRow("Kode Produk", edtkodebarang);
  auto *barcodeRow = new QWidget(page);
  auto *barcodeLayout = new QHBoxLayout(barcodeRow);
  barcodeLayout->setContentsMargins(0, 0, 0, 0);
  barcodeLayout->addWidget(edtbarcode, 1);
  btnBuatBarcode = new QToolButton(barcodeRow);
  btnBuatBarcode->setObjectName("btnBuatBarcode");
  btnBuatBarcode->setText("Buat");
  btnBuatBarcode->setToolTip("Buat barcode toko (EAN-13 awalan 2) untuk produk tanpa barcode");
  barcodeLayout->addWidget(btnBuatBarcode);
  connect(btnBuatBarcode, &QToolButton::clicked, this, [this] {
    RunGuarded([&] {
      if (!edtbarcode->text().trimmed().isEmpty()) ShowWarning("Produk ini sudah mempunyai barcode", true);
      edtbarcode->setText(TBarangDoc::NewInStoreBarcode());
    });
  });
  form->addRow("Barcode", barcodeRow);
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
  // Ticking or unticking only shows or hides the conversion tab; no conversion rows are removed
  // from the document.
  connect(dbchkmultisatuan, &QCheckBox::toggled, this, [this] { showKonversiTab(); });
  edttotalstok = edit("edttotalstok");
  // Display only: Open fills it from the list row's totalstok, and btnSimpanClick never reads it.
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
  top->addWidget(LabelFor(edtHargaPokok, "HPP Terakhir", page));
  edtsatuan1->setAccessibleName("Satuan HPP");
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
  // Only hargajual is editable. The row's level is found by its idharga, and an emptied cell is
  // passed as a null QVariant rather than an empty string.
  dbgHarga->SetEditable({"hargajual"}, [this](int row, const QString &, const QVariant &value) {
    m_doc.SetHargaJual(qryHarga->Value(row, "idharga").toInt(), value.toString().isEmpty() ? QVariant() : value);
    RefreshData(qryHarga, 0);
  });
  // The unit of a price row is chosen from the unit list (a double click on its cell).
  connect(dbgHarga, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
    // Only the satuan column reacts; the row's current unit text becomes the keyword for
    // CariSatuan.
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
  dbgSatuan->SetColumns({{"jumlahkonv", "Jumlah", 70}, {"satuan_konv", "Satuan Konversi", 120}, {"tanda", "=", 30},
                         {"jumlahasli", "Isi", 80}, {"satuan_asli", "Satuan Dasar", 120}});
  // Isi is how many base units one converted unit holds, stored under the row's idsatuan_konv;
  // text that is not a number converts to 0.
  dbgSatuan->SetEditable({"jumlahasli"}, [this](int row, const QString &, const QVariant &value) {
    m_doc.SetJumlahAsli(qrySatuan->Value(row, "idsatuan_konv"), value.toDouble());
    RefreshData(qrySatuan, 0);
  });
  // A double click on satuan_konv replaces that row's unit (stKonversi), while the button below
  // always adds a row (stKonversiBaru).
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
  // On an empty grid this asks for a new warehouse row; otherwise it replaces the current row's
  // warehouse, starting the search from its name.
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
  search->addWidget(LabelFor(edtCariAktifitas, "Pencarian", page));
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
  // Tipe is cleared in both paths. For an existing item, findText returns -1 when the stored tipe
  // is neither Barang nor Jasa, so the combo stays empty.
  edttipe->setCurrentIndex(-1);
  // A new item, a null, inactive or empty list all start a fresh document with Multi Satuan
  // unticked; the other controls are not cleared here, which StartNext does before calling this.
  if (isNew || !list || !list->Active() || list->IsEmpty()) {
    m_doc.New();
    dbchkmultisatuan->setChecked(false);
    showKonversiTab();
    return;
  }
  // Every field Simpan writes is shown from the start, whichever tab the user visits.
  m_doc.Load(list->AsString("kodebarang"));
  const TBarangHeader &h = m_doc.Header();
  edtkodebarang->setText(h.kodebarang);
  edtbarcode->setText(h.barcode);
  edttipe->setCurrentIndex(edttipe->findText(h.tipe));
  idkategori = h.idkategori;
  // The category and unit names come from the list row, while the header supplies only their keys.
  edtKategori->setText(list->AsString("kategori"));
  edtnama->setText(h.nama);
  dbmmomemo->setPlainText(h.memo);
  idsatuan = h.idsatuan;
  edtSatuan->setText(list->AsString("satuan"));
  edtsatuan1->setText(list->AsString("satuan"));
  dbchkberpajak->setChecked(h.berpajak);
  dbchkmultisatuan->setChecked(h.multisatuan);
  dbchkkonsinyasi->setChecked(h.konsinyasi);
  chktutup->setChecked(h.tutup);
  edttotalstok->setText(FormatAmount(list->AsFloat("totalstok")));
  edtHargaPokok->SetValue(h.hargapokok);
  showKonversiTab();
}

void TfrmTambahBarang::showKonversiTab() { pgcBarang->setTabVisible(tabSatuan, dbchkmultisatuan->isChecked()); }

// If SaveCheck throws, the refresh and the m_lastTab update are skipped. The price tab calls
// AddHargaLevels on each visit before qryHarga reloads. The activity query is rebuilt from the
// code currently in the box, so an edited code shows that code's movements.
void TfrmTambahBarang::tabChanged(int index) {
  if (index == tabHarga || index == tabSatuan || index == tabStok) {
    SaveCheck();
    if (index == tabHarga) {
      m_doc.AddHargaLevels();
      RefreshData(qryHarga, 0);
    }
    if (index == tabSatuan) RefreshData(qrySatuan, 0);
    if (index == tabStok) RefreshData(qryStok, 0);
  }
  if (index == tabAktifitas) {
    qryAktifitas->SetSQL(TBarangDoc::AktifitasSQL(edtkodebarang->text()));
    RefreshData(qryAktifitas, 2);
  }
  m_lastTab = index;
}

// --- choosing --------------------------------------------------------------------------------------

void TfrmTambahBarang::btnCariKategoriClick() {
  // The category lookup is filtered to the chosen tipe (for example tipe='Barang'), so Tipe must
  // be set first; a cancelled lookup returns a null key and leaves both key and text unchanged.
  CheckRequired(edttipe, "Tipe", edttipe->currentText().trimmed().isEmpty());
  const TDataKategoriBarang k = CariKategori(edtKategori->text(), "tipe=" + QuoteText(edttipe->currentText()));
  if (k.idkategori.isNull()) return;
  idkategori = k.idkategori;
  edtKategori->setText(k.kategori);
}

void TfrmTambahBarang::btnCariSatuanClick() {
  // A null key means the lookup was cancelled, and both unit boxes keep their text. A new base
  // unit does not touch existing conversion rows, which keep the base unit passed when they were
  // set.
  const TDataSatuan s = CariSatuan(edtSatuan->text());
  if (s.idsatuan.isNull()) return;
  idsatuan = s.idsatuan;
  edtSatuan->setText(s.satuan);
  edtsatuan1->setText(s.satuan);
}

// Unlike the button handlers, a cancelled lookup calls Abort, and so does a price target with no
// price row. For conversions, an empty grid with stKonversi, or stKonversiBaru, passes a null key
// so a row is added; otherwise the current row is replaced. The base unit's key and name go with
// it, and the cursor then moves to the chosen unit's row.
void TfrmTambahBarang::PilihSatuan(const QString &keyword, NSatuanTarget target) {
  const TDataSatuan s = CariSatuan(keyword);
  if (s.idsatuan.isNull()) Abort();
  if (target == NSatuanTarget::stHarga) {
    if (qryHarga->IsEmpty()) Abort();
    m_doc.SetHargaSatuan(qryHarga->AsInteger("idharga"), s.idsatuan, s.satuan);
    RefreshData(qryHarga, 0);
    return;
  }
  // One converted unit holds jumlahasli base units; the user types that number next.
  const bool replace = target == NSatuanTarget::stKonversi && !qrySatuan->IsEmpty();
  m_doc.SetKonversi(replace ? qrySatuan->Value("idsatuan_konv") : QVariant(), s.idsatuan, s.satuan, idsatuan,
                    edtSatuan->text());
  RefreshData(qrySatuan, 0);
  qrySatuan->Locate("idsatuan_konv", s.idsatuan);
}

void TfrmTambahBarang::PilihGudang(const QString &keyword, bool newRow) {
  // A warehouse that holds stock of the item keeps its row.
  const QVariant current = newRow || qryStok->IsEmpty() ? QVariant() : qryStok->Value("idgudang");
  // The return comes before the lookup opens, so nothing is asked and nothing changes.
  if (!current.isNull() && m_doc.GudangBerstok(current)) return;
  const TDataGudang g = CariGudang(keyword);
  if (g.idgudang.isNull()) Abort();
  m_doc.SetGudang(current, g.idgudang, g.asalgudang);
  RefreshData(qryStok, 0);
  qryStok->Locate("idgudang", g.idgudang);
}

// --- saving ----------------------------------------------------------------------------------------

void TfrmTambahBarang::SaveCheck() {
  // Checked in this order; only edttipe is read as a combo, so every other entry must be a
  // QLineEdit for the cast below.
  const std::pair<QWidget *, QString> required[] = {{edtkodebarang, "Kode"}, {edtnama, "Nama"}, {edttipe, "Tipe"},
                                                    {edtKategori, "Kategori"}, {edtSatuan, "Satuan"}};
  for (const auto &[control, caption] : required) {
    const QString text = control == edttipe ? edttipe->currentText() : static_cast<QLineEdit *>(control)->text();
    if (!text.trimmed().isEmpty()) continue;
    // Blocking signals keeps the switch to tabUmum from calling tabChanged, which would run
    // SaveCheck again.
    QSignalBlocker block(pgcBarang);
    pgcBarang->setCurrentIndex(tabUmum);
    CheckRequired(control, caption, true);
  }
  // Conversions are checked only when Multi Satuan is ticked. An EOvError moves the user to the
  // conversion tab, with signals blocked, and is rethrown unchanged.
  if (!dbchkmultisatuan->isChecked()) return;
  try {
    m_doc.CheckKonversi();
  } catch (const EOvError &) {
    QSignalBlocker block(pgcBarang);
    pgcBarang->setCurrentIndex(tabSatuan);
    throw;
  }
}

void TfrmTambahBarang::btnSimpanClick() {
  SaveCheck();
  TBarangHeader h;
  // Only the code is trimmed; the other text fields are stored as typed.
  h.kodebarang = edtkodebarang->text().trimmed();
  h.barcode = edtbarcode->text();
  h.nama = edtnama->text();
  h.memo = dbmmomemo->toPlainText();
  h.tipe = edttipe->currentText();
  h.idkategori = idkategori;
  h.idsatuan = idsatuan;
  h.hargapokok = edtHargaPokok->Value();
  h.berpajak = dbchkberpajak->isChecked();
  h.multisatuan = dbchkmultisatuan->isChecked();
  h.konsinyasi = dbchkkonsinyasi->isChecked();
  h.tutup = chktutup->isChecked();
  h.iduser = CurrentUser.iduser;
  const QString warning = TBarangDoc::BarcodeCheckWarning(h.barcode);
  // Declining the barcode warning saves nothing and returns with focus in the barcode box.
  if (!warning.isEmpty() && !Confirm(warning + "\r\nTetap simpan?")) {
    edtbarcode->setFocus();
    return;
  }
  // Read before Save, so the branch below follows whether the item was new when Simpan was
  // pressed.
  const bool wasNew = m_doc.IsNew();
  m_doc.Save(h);
  if (!wasNew) {
    ShowInfo("Data telah disimpan.");
    Close(QDialog::Accepted);
    return;
  }
  // Items are usually entered one after another.
  if (Confirm("Data telah disimpan.\r\nTambah produk berikutnya?")) StartNext();
  else Close(QDialog::Accepted);
}

void TfrmTambahBarang::StartNext() {
  // Signals are blocked so the move to tabUmum skips tabChanged. The keys, HPP and its unit label
  // are reset by hand because ClearControls covers only the general tab, and Open(nullptr, true)
  // then starts a new document.
  QSignalBlocker block(pgcBarang);
  pgcBarang->setCurrentIndex(tabUmum);
  ClearControls(pgcBarang->widget(tabUmum));
  idkategori = QVariant();
  idsatuan = QVariant();
  edtHargaPokok->SetValue(0);
  edtsatuan1->clear();
  Open(nullptr, true);
  edtkodebarang->setFocus();
}

// The editor has no owner and does not delete itself on close, so the unique_ptr deletes it when
// this function returns. onSaved runs after the guarded block on every path, whatever the dialog's
// result.
void ShowTambahBarang(TOvDataSet *list, bool isNew, const std::function<void()> &onSaved) {
  auto *editor = new TfrmTambahBarang(nullptr);
  std::unique_ptr<TfrmTambahBarang> owner(editor);
  RunGuarded([&] {
    editor->Open(list, isNew);
    editor->ShowModal();
  });
  if (onSaved) onSaved();
}
