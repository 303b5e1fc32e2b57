/*
 * Builds the stock adjustment window on top of TfrmEntry: the constructor binds m_doc, lays out
 * the header group, the line grid and a read-only total, and wires the date, time, employee and
 * warehouse-cell events through RunGuarded. DocumentToHeader copies the document's header into the
 * controls and HeaderToDocument copies them back; PilihBarang calls HeaderToDocument first so the
 * document works with the header as currently shown. Date and time edits go to the document, then
 * RefreshTemp and HitungTotal redraw the grid and the total. CheckHeader gates the save with
 * required fields and a confirmation for uncounted lines, and PenyesuaianListDef describes the
 * period list that KIND_LIST_OPENERS pairs with the window.
 */
#include "inventory/PenyesuaianStokUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/DocumentKinds.h"
#include "framework/KindOpeners.h"
#include "ui/AppShell.h"
#include "framework/DBGrid.h"
#include "framework/InputNames.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

TfrmPenyesuaianStok::TfrmPenyesuaianStok(QObject *owner, QWidget *parent)
  : TfrmEntry("frmPenyesuaianStok", "Penyesuaian Stok", owner, parent) {
  BindDocument(m_doc);
  SetTitle(pnlTitle, "Penyesuaian Stok", ActionIcon("_PenyesuaianStok"));
  resize(816, 498);
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode", 90}, {"namabarang", "Nama Barang", 171},
                       {"asalgudang", "Penyimpanan", 100}, {"qty", "Qty", 70}, {"qtyada", "Qty Before", 75},
                       {"qtyadj", "Qty Adjust", 75}, {"satuan", "Satuan", 60}, {"harga", "Harga", 85},
                       {"memo", "Memo", 120}});
  // Only the code, the counted quantity and the memo are typed in; the other columns come from the
  // document, and each edit reaches it through SetLineValue.
  dbgTemp->SetEditable({"kodebarang", "qty", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // Enter walks code, (the warehouse when the line has none,) count, then the next line's code; the
  // memo is reached with the mouse or Tab.
  const TEnterMove nextCode{"kodebarang", true};
  // The code and warehouse columns have no entry here because EnterStep handles them when a line
  // has an item but no warehouse.
  SetEnterMoves({{"qty", nextCode}, {"qtyada", nextCode}, {"qtyadj", nextCode}, {"satuan", nextCode},
                 {"harga", nextCode}, {"memo", nextCode}});
  // The warehouse cell is chosen through the warehouse search (double click or Enter).
  connect(dbgTemp, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &at) {
    // Double clicks on other columns do nothing; PilihGudang itself skips rows past the data and
    // rows without an item.
    if (dbgTemp->ColumnFieldName(at.column()) == "asalgudang") RunGuarded([this, at] { PilihGudang(at.row()); });
  });
  OnLookup(edtKaryawan, KaryawanChoice);
  // dateChanged fires on every change, including the reset inside dtpTglPenyesuaianChange, which
  // is why that reset blocks the signal.
  connect(dtpTglPenyesuaian, &QDateEdit::dateChanged, this, [this] { RunGuarded([this] { dtpTglPenyesuaianChange(); }); });
  // Unlike the date, a new time goes to the document with no confirmation.
  connect(dtpJamPenyesuaian, &QTimeEdit::timeChanged, this, [this] { RunGuarded([this] { dtpJamPenyesuaianChange(); }); });
}

void TfrmPenyesuaianStok::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  // The group's two form layouts: date, time, employee and type on the left, memo on the right.
  const auto [grp, left, right] = AddHeaderGroup("Data Penyesuaian Stok", true);
  dtpTglPenyesuaian = NewDatePicker("dtpTglPenyesuaian", "dd MMMM yyyy", grp);
  left->addRow("Tanggal", dtpTglPenyesuaian);
  dtpJamPenyesuaian = new QTimeEdit(grp);
  dtpJamPenyesuaian->setObjectName("dtpJamPenyesuaian");
  dtpJamPenyesuaian->setDisplayFormat("HH:mm:ss");
  left->addRow("Jam", dtpJamPenyesuaian);
  edtKaryawan = AddHeaderField(left, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtTipe = new QComboBox(grp);
  edtTipe->setObjectName("edtTipe");
  left->addRow("Tipe", edtTipe);
  edtMemo = new QPlainTextEdit(grp);
  edtMemo->setObjectName("edtMemo");
  edtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap
  edtMemo->setFixedHeight(72);
  right->addRow("Memo", edtMemo);
  body->addWidget(grp);
  // Stretch factor 1 gives the grid all spare height between the header and the total.
  body->addWidget(dbgTemp, 1);
  auto *footer = new QHBoxLayout;
  footer->addStretch(1);
  edtSubTotal = new TNumberEdit("edtSubTotal", pnlTrans);
  footer->addWidget(LabelFor(edtSubTotal, "Total", pnlTrans));
  // Read-only because HitungTotal writes it from m_doc.Total().
  edtSubTotal->setReadOnly(true);
  edtSubTotal->setFixedWidth(160);
  footer->addWidget(edtSubTotal);
  body->addLayout(footer);
}

void TfrmPenyesuaianStok::LoadPenyesuaianStok(const QString &nostoktaking) {
  ShowDocument([&] { m_doc.Load(nostoktaking); });
}

void TfrmPenyesuaianStok::DocumentToHeader() {
  const TPenyesuaianStokHeader &h = m_doc.Header;
  {
    // Without the blockers, setting the time would run dtpJamPenyesuaianChange, which calls SetJam
    // and refreshes the grid and total while the document is only being shown.
    const QSignalBlocker quiet(dtpTglPenyesuaian), quietJam(dtpJamPenyesuaian);
    dtpTglPenyesuaian->setDate(h.tanggal);
    dtpJamPenyesuaian->setTime(h.jam);
  }
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  edtTipe->clear();
  // The type list is rebuilt from the document on each fill, so stale entries never remain.
  for (const auto &[id, tipe] : m_doc.Tipes()) edtTipe->addItem(tipe, id);
  // A null idtipe, or an id not in the list (findData gives -1), leaves no type selected, and
  // CheckHeader then refuses the save until one is chosen.
  edtTipe->setCurrentIndex(h.idtipe.isNull() ? -1 : edtTipe->findData(h.idtipe.toInt()));
  edtMemo->setPlainText(h.memo);
  FitGridColumn(dbgTemp, 1, 171);
}

void TfrmPenyesuaianStok::HeaderToDocument() {
  TPenyesuaianStokHeader &h = m_doc.Header;
  // With no selection the id is stored as null and currentText is empty.
  h.idtipe = edtTipe->currentIndex() < 0 ? QVariant() : edtTipe->currentData();
  h.tipe = edtTipe->currentText();
  h.idkaryawan = edtKaryawan.key;
  h.karyawan = edtKaryawan.edit->text();
  h.memo = edtMemo->toPlainText();
  // The current user is written on every copy, replacing whoever stored the adjustment before.
  h.iduser = CurrentUser.iduser;
}

void TfrmPenyesuaianStok::SetKaryawan(const QVariant &id, const QString &nama) {
  SetHeader(edtKaryawan, id, nama);
  // Only the name goes straight into the document; HeaderToDocument later takes the id from
  // edtKaryawan.key.
  m_doc.Header.karyawan = nama;
}

void TfrmPenyesuaianStok::dtpTglPenyesuaianChange() {
  const QDate chosen = dtpTglPenyesuaian->date();
  // An unchanged date does nothing, so the lines are kept.
  if (chosen == m_doc.Header.tanggal) return;
  // Confirmation is asked only when lines exist; on a refusal the old date returns with the signal
  // blocked so this handler does not run again.
  if (Lines().Count() > 0 && !Confirm("Data detail akan dikosongkan jika tanggal berubah. Lanjutkan?")) {
    const QSignalBlocker quiet(dtpTglPenyesuaian);
    dtpTglPenyesuaian->setDate(m_doc.Header.tanggal);
    dtpTglPenyesuaian->setFocus();
    return;
  }
  // After SetTanggal the grid and total are redrawn from the document.
  m_doc.SetTanggal(chosen);
  RefreshTemp();
  HitungTotal();
}

void TfrmPenyesuaianStok::dtpJamPenyesuaianChange() {
  // Each time change re-reads the lines through the document, then the grid and total are redrawn.
  m_doc.SetJam(dtpJamPenyesuaian->time());
  RefreshTemp();
  HitungTotal();
}

void TfrmPenyesuaianStok::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  HeaderToDocument();
  // An empty keyword opens the search, which fixes item and warehouse together; a typed keyword
  // looks up the item only and leaves the warehouse empty, so EnterStep moves to the warehouse
  // column next.
  if (keyword.isEmpty()) {
    // One row per item and warehouse where it is kept, with its stock before.
    const TDataBarang b = CariBarang({}, m_doc.SearchFilter());
    if (b.kodebarang.isEmpty()) Abort();  // search cancelled
    m_doc.SetItem(lineKey, b.kodebarang, b.idgudang);
    return;
  }
  const TDataBarang b = GetBarang(keyword);
  // A code that is unknown, or one the document refuses in SetItem, is rejected through
  // RefuseItem.
  if (b.kodebarang.isEmpty() || !m_doc.SetItem(lineKey, b.kodebarang, {})) {
    RefuseItem();
  }
}

void TfrmPenyesuaianStok::PilihGudang(int row) {
  // Out-of-range rows and lines without an item are ignored; a null idgudang from the search means
  // it was cancelled.
  if (row < 0 || row >= qryTemp->RecordCount() || qryTemp->Value(row, "kodebarang").toString().isEmpty()) return;
  const TDataGudang g = CariGudang(qryTemp->Value(row, "asalgudang").toString());
  if (g.idgudang.isNull()) return;
  SetGudang(row, g.idgudang);
}

void TfrmPenyesuaianStok::SetGudang(int row, const QVariant &idgudang) {
  // The line is found by the value of the key column in row; an empty item code is passed along
  // with the new warehouse.
  m_doc.SetItem(qryTemp->Value(row, Lines().KeyColumn()), {}, idgudang);
  RefreshTemp();
  HitungTotal();
  // The cursor moves to the quantity so the count is typed next.
  dbgTemp->setCurrentIndex(dbgTemp->model()->index(row, dbgTemp->ColumnOfField("qty")));
}

void TfrmPenyesuaianStok::HitungTotal() { edtSubTotal->SetValue(m_doc.Total()); }

// Example: a line with item A01 and idgudang 0 sends Enter on the code to the warehouse column,
// and Enter there opens the search; once a warehouse is set, Enter on it goes to qty. A null
// idgudang counts as none because toInt() gives 0. True means the key was handled.
bool TfrmPenyesuaianStok::EnterStep() {
  const QModelIndex at = dbgTemp->currentIndex();
  if (!at.isValid()) return false;
  const QString field = dbgTemp->ColumnFieldName(at.column());
  const bool hasItem = !qryTemp->Value(at.row(), "kodebarang").toString().isEmpty();
  const bool hasGudang = qryTemp->Value(at.row(), "idgudang").toInt() != 0;
  if (field == "asalgudang") {
    if (hasItem && !hasGudang) PilihGudang(at.row());
    else dbgTemp->setCurrentIndex(dbgTemp->model()->index(at.row(), dbgTemp->ColumnOfField("qty")));
    return true;
  }
  if (field == "kodebarang" && hasItem && !hasGudang) {
    dbgTemp->setCurrentIndex(dbgTemp->model()->index(at.row(), dbgTemp->ColumnOfField("asalgudang")));
    return true;
  }
  return false;
}

void TfrmPenyesuaianStok::CheckHeader() {
  CheckRequired(edtTipe, "Tipe", edtTipe->currentIndex() < 0);
  CheckRequired(edtKaryawan, "Karyawan");
  // At least one line is required.
  RequireLines(Lines().Count() > 0, "Detail barang yang disesuaikan harus diisi");
  // Uncounted lines need a confirmation; declining aborts the save.
  const int uncounted = m_doc.UncountedLines();
  if (uncounted > 0 &&
      !Confirm(QString("Qty hitung %1 baris belum diisi; Qty-nya dianggap sama dengan stok sistem (tidak ada "
                       "penyesuaian). Lanjutkan?").arg(uncounted)))
    Abort();
}

void TfrmPenyesuaianStok::Open(const QString &nostoktaking) {
  // A number loads the stored adjustment; no number starts a new one with the user's employee.
  if (!nostoktaking.isEmpty()) return LoadPenyesuaianStok(nostoktaking);
  ResetTransaksi();
  SetHeader(edtKaryawan, UserKaryawan());
}

void ShowPenyesuaianStok(const QString &nostoktaking, const std::function<void()> &onSaved) {
  ShowDocumentWindow<TfrmPenyesuaianStok>(nostoktaking, onSaved);
}

TDocumentListDef PenyesuaianListDef() {
  TDocumentListDef def(TPeriodListDef(DocPenyesuaian, "Data Penyesuaian Stok",
                                      "st.tanggal", "DataPenyesuaianStok.fr3", "PenyesuaianStok"));
  TPeriodListDef &d = def.list;
  // total1 sums qty times harga per adjustment, so an adjustment without lines shows null; the
  // left join keeps adjustments that have no type.
  d.listSQL = "select st.*, tp.tipe,\n"
              "(select sum(sd.qty*sd.harga) \n"
              "    from stoktaking_detail sd \n"
              "    where sd.nostoktaking=st.nostoktaking) total1\n"
              "from stoktaking st\n"
              "left join stoktaking_tipe tp on tp.id=st.idtipe";
  // The query ends at nostoktaking= and is completed with the chosen adjustment's number.
  d.linesSQL = "select sd.*, g.asalgudang, s.satuan\n"
               "from stoktaking_detail sd\n"
               "left join gudang g on g.idgudang=sd.idgudang\n"
               "left join satuan s on s.idsatuan=sd.idsatuan\n"
               "where sd.nostoktaking=";
  d.reportLinesSQL = PeriodLinesSQL(DocPenyesuaian);
  d.columns = {{"nostoktaking", "No.Penyesuaian", 110}, {"tanggal", "Tanggal", 130}, {"tipe", "Tipe", 110},
               {"total1", "Total", 110},                {"memo", "Memo", 220},      {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 220},
                   {"asalgudang", "Penyimpanan", 110}, {"qty", "Qty", 70},
                   {"satuan", "satuan", 60},           {"harga", "Harga", 90},
                   {"memo", "memo", 150}};
  def.names = {"frmDataPenyesuaianStok", "_Penyesuaian", "PEN&YESUAIAN",
                "btnPenyesuaian", "btnUbahPenyesuaian", "btnHapusPenyesuaian"};
  def.dateFormat = "dd mmmm yyyy";
  def.titleIcon = "_PenyesuaianStok";
  def.hideLihat = true;
  // The list opens and edits rows through the same window opener.
  def.open = ShowPenyesuaianStok;
  return def;
}

KIND_LIST_OPENERS(dkPenyesuaian, PenyesuaianListDef, ShowPenyesuaianStok);
