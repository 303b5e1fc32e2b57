/*
 * The stock-transfer entry window: items leave a source warehouse for a destination. The
 * constructor builds the header and the line grid and wires the lookups. The source and
 * destination setters pass each choice to m_doc, and a source change can refresh the lines.
 * PilihBarang and CheckHeader guard a line's item and a save. MutasiListDef and KIND_LIST_OPENERS
 * tie the transfer list and this window to dkMutasi.
 */
#include "inventory/MutasiBarangUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/DocumentKinds.h"
#include "framework/KindOpeners.h"
#include "ui/AppShell.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmMutasiBarang::TfrmMutasiBarang(QObject *owner, QWidget *parent)
  : TfrmEntry("frmMutasiBarang", "Mutasi Barang", owner, parent) {
  // m_doc is held by value, and it is bound before the controls are created.
  BindDocument(m_doc);
  SetTitle(pnlTitle, "Mutasi Barang", ActionIcon("_MutasiStok"));
  resize(810, 502);
  // Batal and Esc here close whether or not the focus has entered the data area.
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode Barang", 110}, {"namabarang", "Nama Barang", 300},
                       {"qty", "Qty Mutasi", 90}, {"qtyada", "Qty Tersedia", 90}, {"satuan", "Satuan", 80}});
  // The available stock is the limit read from the stock card; it is not typed.
  dbgTemp->SetEditable({"kodebarang", "qty"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // The employee uses a plain lookup; the source goes through btnCariGudangAsalClick for its
  // warning, and the destination through SetGudangTujuan.
  OnLookup(edtKaryawan, KaryawanChoice);
  OnClick(edtGudangAsal, [this] { btnCariGudangAsalClick(); });
  // The destination goes to the document as well (it refuses the source), not only into the edit.
  OnClick(edtGudangTujuan, [this] {
    const THeaderChoice g = GudangChoice(edtGudangTujuan.edit->text());
    // A null key means the search was cancelled, and nothing changes.
    if (!g.key.isNull()) SetGudangTujuan(g.key, g.text);
  });
}

void TfrmMutasiBarang::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  const auto [grp, left, right] = AddHeaderGroup("Data Mutasi Barang  ", true);
  dtpTglMutasi = NewDatePicker("dtpTglMutasi", "dd MMMM yyyy", grp);
  left->addRow("Tanggal Mutasi", dtpTglMutasi);
  edtKaryawan = AddHeaderField(left, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtGudangAsal = AddHeaderField(left, "edtGudangAsal", "Asal Gudang", "btnCariGudangAsal");
  edtGudangTujuan = AddHeaderField(left, "edtGudangTujuan", "Tujuan Gudang", "btnCariGudangTujuan");
  edtMemo = new QPlainTextEdit(grp);
  edtMemo->setObjectName("edtMemo");
  edtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap
  edtMemo->setFixedHeight(96);
  right->addRow("Memo", edtMemo);
  body->addWidget(grp);
  body->addWidget(dbgTemp, 1);
}

void TfrmMutasiBarang::LoadMutasi(const QString &nomutasistok) {
  // The load runs inside ShowDocument, which receives it as a callback.
  ShowDocument([&] { m_doc.Load(nomutasistok); });
}

void TfrmMutasiBarang::DocumentToHeader() {
  const TMutasiStokHeader &h = m_doc.Header;
  dtpTglMutasi->setDate(h.tanggal);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtGudangAsal, h.idgudang_asal, h.gudangasal);
  SetHeader(edtGudangTujuan, h.idgudang_tujuan, h.gudangtujuan);
  edtMemo->setPlainText(h.memo);
}

void TfrmMutasiBarang::HeaderToDocument() {
  TMutasiStokHeader &h = m_doc.Header;
  h.tanggal = dtpTglMutasi->date();
  h.idkaryawan = edtKaryawan.key;
  // Names are taken from the edits, so the header holds what is shown.
  h.karyawan = edtKaryawan.edit->text();
  // Both warehouses as shown; their setters already told the document (and emptied the lines).
  h.idgudang_asal = edtGudangAsal.key;
  h.gudangasal = edtGudangAsal.edit->text();
  h.idgudang_tujuan = edtGudangTujuan.key;
  h.gudangtujuan = edtGudangTujuan.edit->text();
  h.memo = edtMemo->toPlainText();
  // Every header write stamps the logged-in user.
  h.iduser = CurrentUser.iduser;
}

void TfrmMutasiBarang::SetKaryawan(const QVariant &id, const QString &nama) {
  SetHeader(edtKaryawan, id, nama);
  // The name goes into the header here as well as into the edit.
  m_doc.Header.karyawan = nama;
}

void TfrmMutasiBarang::SetGudangAsal(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtGudangAsal, id, asalgudang);
  // The edit shows the new source either way; the grid is refreshed only when the document's
  // SetGudangAsal returns true.
  if (m_doc.SetGudangAsal(id, asalgudang)) RefreshTemp();
}

void TfrmMutasiBarang::SetGudangTujuan(const QVariant &id, const QString &asalgudang) {
  // Keys are compared as ints: destination 3 against source 3 is refused, and a null source key
  // skips the check.
  if (!edtGudangAsal.key.isNull() && id.toInt() == edtGudangAsal.key.toInt()) {
    ShowWarning("Gudang asal dan gudang tujuan tidak boleh sama.");
    edtGudangTujuan.edit->setFocus();
    // The warning and the focus on the destination come before Abort, so the user sees which field
    // is refused.
    Abort();
  }
  SetHeader(edtGudangTujuan, id, asalgudang);
  m_doc.SetGudangTujuan(id, asalgudang);
}

void TfrmMutasiBarang::btnCariGudangAsalClick() {
  // This is only a warning, not a question; the search runs whatever the user answers.
  if (Lines().Count() > 0) ShowWarning("Data akan dihapus jika Gudang Asal berbeda.");
  const TDataGudang g = CariGudang(edtGudangAsal.edit->text());
  // A cancelled search gives a null id and leaves the source as it was.
  if (!g.idgudang.isNull()) SetGudangAsal(g.idgudang, g.asalgudang);
}

void TfrmMutasiBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  // The source must be set first, since the item search is filtered by stock in it.
  CheckRequired(edtGudangAsal, "Gudang Asal");
  QString kode = keyword;
  if (kode.isEmpty()) {
    // Each item with stock in the source, once.
    kode = CariBarang({}, m_doc.SearchFilter()).kodebarang;
    if (kode.isEmpty()) Abort();  // search cancelled
  }
  // A typed code goes straight to SetItem without that filter, so the document decides whether to
  // accept it.
  if (!m_doc.SetItem(lineKey, kode)) {
    RefuseItem();
  }
}

void TfrmMutasiBarang::CheckHeader() {
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtGudangAsal, "Gudang Asal");
  CheckRequired(edtGudangTujuan, "Gudang Tujuan");
  // At save the document's own comparison of the two warehouses is checked, besides the one in
  // SetGudangTujuan.
  if (m_doc.SameWarehouses()) {
    ShowWarning("Gudang asal dan gudang tujuan tidak boleh sama.");
    edtGudangTujuan.edit->setFocus();
    Abort();
  }
  RequireLines(m_doc.HasLines(), "Detail barang yang dimutasi harus diisi");
}

void TfrmMutasiBarang::Open(const QString &nomutasistok) {
  // A non-empty number loads the stored transfer, and nothing is reset.
  if (!nomutasistok.isEmpty()) return LoadMutasi(nomutasistok);
  ResetTransaksi();
  // A new transfer is reset first, then given the user's employee.
  SetHeader(edtKaryawan, UserKaryawan());
}

void ShowMutasiBarang(const QString &nomutasistok, const std::function<void()> &onSaved) {
  ShowDocumentWindow<TfrmMutasiBarang>(nomutasistok, onSaved);
}

// Holds the same values as dataMutasiBarangDef in inventory/DataMutasiBarangUnit.cpp; a change
// made to one of them is not seen by the other.
TDocumentListDef MutasiListDef() {
  TDocumentListDef def(TPeriodListDef(DocMutasi, "Data Mutasi Barang",
                                      "m.tanggal", "DataMutasiStok.fr3", "MutasiStok"));
  TPeriodListDef &d = def.list;
  d.listSQL = "select m.*,\n"
              "g1.asalgudang gudangasal,g2.asalgudang gudangtujuan,\n"
              "k.nama namakaryawan\n"
              "from mutasistok m\n"
              "left join gudang g1 on g1.idgudang=m.idgudang_asal\n"
              "left join gudang g2 on g2.idgudang=m.idgudang_tujuan\n"
              "left join karyawan k on k.idkaryawan=m.idkaryawan";
  d.linesSQL = "select md.*,\n"
               "b.nama namabarang,s.satuan\n"
               "from mutasistok_detail md\n"
               "left join barang b on b.kodebarang=md.kodebarang\n"
               "left join satuan s on s.idsatuan=md.idsatuan\n"
               "where true and md.nomutasistok=";
  d.reportLinesSQL = PeriodLinesSQL(DocMutasi);
  d.columns = {{"nomutasistok", "No. Mutasi Stok", 110}, {"tanggal", "Tanggal", 130},
               {"gudangasal", "Gudang\nAsal", 120},      {"gudangtujuan", "Gudang\nTujuan", 120},
               {"namakaryawan", "Nama Karyawan", 150},   {"memo", "Memo", 200},
               {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 260}, {"qty", "Qty", 70},
                   {"satuan", "Satuan", 70}};
  def.names = {"frmDataMutasiBarang", "_Mutasi", "&MUTASI", "btnMutasi", "btnUbahMutasi", "btnHapusMutasi"};
  def.dateFormat = "dd mmmm yyyy";
  def.titleIcon = "_MutasiStok";
  def.twoLineTitles = true;
  def.open = ShowMutasiBarang;
  return def;
}

// dkMutasi is paired with MutasiListDef and ShowMutasiBarang through KIND_LIST_OPENERS.
KIND_LIST_OPENERS(dkMutasi, MutasiListDef, ShowMutasiBarang);
