/*
 * Keeps the sale's lines on the till screen: a dataset named qryTemp feeds the grid, and every
 * change goes to TPosSale, after which the lines and the total are shown again. Calls that touch
 * the sale or the catalogue go through TTillLink::Either with an online and an offline form; where
 * one lambda is passed as both, the same TPosSale work runs whichever way the link goes. Item
 * entry runs from Scan to lookUp, which takes a plain code or a scale barcode resolved to its item
 * and quantity, and then to Add; Search feeds Scan. Grid edits reach EditLine and ChangeUnit after
 * the dataset is moved to the edited row.
 */
#include "pos/TillLines.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "framework/UnitDelegate.h"
#include "master/CariBarangUnit.h"
#include "pos/PosLineFormats.h"
#include "pos/TillLayout.h"
#include "documents/TillLink.h"

#include <QLabel>
#include <QLineEdit>

TTillLines::TTillLines(const TTillWidgets &widgets, TPosSale &sale, TTillLink &link, const TPosHeader &header)
    : ui(widgets), m_sale(sale), m_link(link), m_header(header) {
  m_lines = new TOvDataSet(OvDB, ui.form);
  m_lines->setObjectName("qryTemp");
  m_lines->SetSQL(TPosSale::LinesSQL());
  SetPosLineFormats(m_lines);
  ui.dbgTemp->SetDataSet(m_lines);
  // The column order matters: satuan is column 2, the index that the unit delegate and StepUnit
  // use.
  ui.dbgTemp->SetColumns({{"namabarang", "[F3] Nama Produk", 380},
                          {"qty", "Qty", 80},
                          {"satuan", "Satuan", 110},
                          {"hargajual", "Harga", 140},
                          {"disknilai", "Diskon", 120},
                          {"subtotal", "Subtotal", 160}});
  // Only these four columns take edits. The dataset is moved to the edited row first, because
  // EditLine and ChangeUnit read the current record.
  ui.dbgTemp->SetEditable({"qty", "satuan", "hargajual", "disknilai"},
                          [this](int row, const QString &field, const QVariant &value) {
                            m_lines->MoveTo(row);
                            if (field.compare("satuan", Qt::CaseInsensitive) != 0) EditLine(field, value.toDouble());
                          });
  // The delegate reads each row's item code and current unit id from the dataset, so it can offer
  // and step through that item's units.
  m_unitDelegate = new TUnitDelegate([this](int row) { return m_lines->Value(row, "kodebarang").toString(); },
                                     [this](int row) { return m_lines->Value(row, "idsatuan"); },
                                     [this](int row, const TUnitChoice &unit) {
                                       m_lines->MoveTo(row);
                                       ChangeUnit(unit.idsatuan, unit.satuan);
                                     },
                                     ui.dbgTemp);
  ui.dbgTemp->setItemDelegateForColumn(2, m_unitDelegate);
}

// Only the boxes are emptied; m_kodebarang, m_idsatuan and m_satuan keep the last item until the
// next lookUp.
void TTillLines::ClearEntry() {
  ui.edtKode->clear();
  ui.edtNama->clear();
  for (TNumberEdit *e : {ui.edtQty, ui.edtTersedia, ui.edtHarga, ui.edtDiskonItem}) e->SetValue(0);
}

void TTillLines::NewSale() {
  const auto reset = [&] { m_sale.Reset(); };
  // Reset is passed as both of Either's forms, so the sale is emptied whichever way the link goes.
  m_link.Either(reset, reset);
  Refresh();
}

void TTillLines::Start() {
  // The till is claimed before the interrupted sale is read.
  m_sale.ClaimTill();
  TInterruptedSale left;
  try {
    left = m_sale.Interrupted();
  } catch (const EDatabaseError &e) {
    // The server cannot be reached as the till opens: the sale left on it goes on offline.
    if (!m_link.GoOffline(e)) throw;
    m_sale.Resume();
    Refresh();
    return;
  } catch (const EOvError &e) {
    // A save of the sale whose outcome the server cannot tell yet: its lines stay, F10 asks again.
    ShowWarning(e.message());
    m_sale.Resume();
    Refresh();
    return;
  }
  // There are three outcomes. A stored number means the last save went through, so the sale is
  // emptied and its number shown. Lines left with a yes to the question resume the sale. Anything
  // else, including a no, resets it.
  if (!left.stored.isEmpty()) {
    m_sale.Reset();
    ui.ShowNotice("Penjualan terakhir sudah tersimpan dengan nomor " + left.stored + ".");
  } else if (left.lines > 0 &&
             Confirm("Ada penjualan yang belum selesai saat program terakhir ditutup.\r\nLanjutkan penjualan tersebut?")) {
    m_sale.Resume();
  } else {
    m_sale.Reset();
  }
  Refresh();
}

void TTillLines::Refresh() {
  // Offline, or gone offline by this read: the lines from the workstation's copy.
  const auto show = [&] { m_sale.ShowLines(m_lines); };
  m_link.Either(show, show);
  ShowTotal();
}

// The lines' shown total less the note discount as typed: a subtotal of 150.000 with 10.000 off
// shows 140.000. The lines are not re-read here, so callers show them first.
void TTillLines::ShowTotal() {
  const double subtotal = TPosSale::ShownTotal(m_lines);
  ui.edtTotal->SetValue(subtotal - ui.edtDiskonNota->Value());
  // The total shows large above; the footer counts the lines instead of repeating it.
  const int lines = m_lines->Active() ? m_lines->RecordCount() : 0;
  // An inactive or empty dataset clears footer panel 0 instead of showing "0 baris"; 4 lines show
  // "4 baris".
  ui.ftrTemp->SetPanel(0, lines == 0 ? QString() : QString::number(lines) + " baris", Qt::AlignLeft | Qt::AlignVCenter);
}

void TTillLines::lookUp(const QString &kodeOrBarcode) {
  // refuse warns, clears the entry, puts focus back on the code box and ends with Abort().
  auto refuse = [this](const QString &message) {
    ShowWarning(message);
    ClearEntry();
    ui.edtKode->setFocus();
    Abort();
  };
  TDataBarang d = find(kodeOrBarcode);
  double qty = 1;
  // A code no item carries may be printed by the shop's scale: its item, weighed or priced.
  const TScaleCode scale = d.kodebarang.isEmpty() ? scaleCode(kodeOrBarcode) : TScaleCode();
  if (scale.isScale) {
    if (!scale.error.isEmpty()) refuse(scale.error);
    d = find(scale.itemCode);
    if (d.kodebarang.isEmpty()) refuse("Kode barang " + scale.itemCode + " dari barcode timbangan tidak ada!");
    // A code that carries a price is turned into a quantity through the item's selling price; a
    // weight code gives its kilograms directly. The check below catches a quantity of zero or less
    // from either.
    qty = scale.price > 0 ? ScaleQuantityForPrice(scale.price, d.hargajual) : scale.weightKg;
    if (qty <= 0) refuse("Harga jual " + d.nama + " belum diisi: barcode harga timbangan tidak bisa dihitung.");
  }
  // A code that is neither an item nor a scale code ends here.
  if (d.kodebarang.isEmpty()) refuse("Data barang tidak ada!");
  // The item's code and unit are kept in members because no entry box holds them; Add reads them
  // to build the line.
  m_kodebarang = d.kodebarang;
  ui.edtNama->setText(d.nama);
  ui.edtNama->setCursorPosition(0);  // a long name shows from its start
  ui.edtQty->SetValue(qty);
  m_idsatuan = d.idsatuan;
  m_satuan = d.satuan;
  ui.edtTersedia->SetValue(d.totalstok);
  ui.edtHarga->SetValue(d.hargajual);
}

TDataBarang TTillLines::find(const QString &code) {
  // The till sells from its own warehouse at its own price level.
  return m_link.Either([&] { return GetBarang(code, m_header.idgudang.toInt(), PriceLevel); },
                       [&] { return m_link.FindOffline(code); });
}

TScaleCode TTillLines::scaleCode(const QString &code) {
  // Only a 13-digit code that starts with 2 costs the read of the shop's scale format.
  const QString c = code.trimmed();
  // "2123456789012" passes this test; "1234567890123", or any code of another length, returns a
  // default TScaleCode, the value lookUp uses for a code that is not a scale code.
  if (c.size() != 13 || !c.startsWith('2')) return {};
  // Online, the format is read again on every scale code. Offline, the format read last time is
  // kept; if none was ever read, the code is not treated as a scale code.
  if (!m_scaleFormat || !m_link.Offline())
    m_scaleFormat = m_link.Either([] { return std::optional<TScaleFormat>(ReadScaleFormat()); },
                                  [&] { return m_scaleFormat; });
  if (!m_scaleFormat) return {};
  return ParseScaleCode(c, *m_scaleFormat);
}

void TTillLines::Scan() {
  // A blank or space-only code does nothing.
  if (ui.edtKode->text().trimmed().isEmpty()) return;
  lookUp(ui.edtKode->text());
  // Focus moves to the name box before Add; Add puts it back on the code box.
  ui.edtNama->setFocus();
  Add();
}

void TTillLines::Search() {
  if (m_link.Offline()) {
    ShowWarning("Pencarian barang tidak tersedia saat offline.\r\nScan atau ketik kode barangnya.");
    return;
  }
  const TDataBarang d =
    CariBarang(ui.edtKode->text(), {.idgudang = m_header.idgudang.toInt(), .idharga = PriceLevel, .inStock = true});
  if (d.kodebarang.isEmpty()) return;
  // The row picked with Enter goes onto the sale at once, as a scanned code does.
  ui.edtKode->setText(d.kodebarang);
  Scan();
}

void TTillLines::Add() {
  // Each check gets the box, its caption and whether the value is missing; a quantity or a price
  // of zero counts as missing.
  CheckRequired(ui.edtKode, "Kode Barang", ui.edtKode->text().trimmed().isEmpty());
  CheckRequired(ui.edtQty, "Jumlah Barang", ui.edtQty->Value() == 0);
  CheckRequired(ui.edtHarga, "Harga Barang", ui.edtHarga->Value() == 0);
  try {
    // The line's whole quantity, merged with the item's line on the sale, must be in stock.
    const TPosLine line{m_kodebarang,         ui.edtNama->text(),   ui.edtQty->Value(),     m_idsatuan,
                        m_satuan,             ui.edtHarga->Value(), ui.edtDiskonItem->Value(), ui.edtTersedia->Value()};
    const auto add = [&] { return m_sale.AddLine(line); };
    m_link.Either(add, add);
  } catch (const EDatabaseError &e) {
    // A database error only shows its detail. The steps below still run: the entry is cleared and
    // the lines are read again.
    ShowWarningDetail("Terjadi kesalahan", DBErrorDetail(e));
  }
  // The next customer's first line: the last sale's change and notice go.
  ui.lblKembali->hide();
  ui.ShowNotice("");
  Refresh();
  // The grid moves to the line of the item just added, found by its code, so a line that was
  // merged with an earlier one is selected too.
  m_lines->Locate("kodebarang", m_kodebarang);
  ClearEntry();
  ui.edtKode->setFocus();
}

void TTillLines::EditLine(const QString &field, double value) {
  if (m_lines->IsEmpty()) return;
  // The current line's three values are taken and only the edited one is replaced. For example,
  // qty 2, price 5.000 and discount 0, with qty edited to 3, sends 3, 5.000 and 0. Any other field
  // sends the values unchanged.
  double qty = m_lines->AsFloat("qty"), harga = m_lines->AsFloat("hargajual"), diskon = m_lines->AsFloat("disknilai");
  if (field.compare("qty", Qt::CaseInsensitive) == 0) qty = value;
  else if (field.compare("hargajual", Qt::CaseInsensitive) == 0) harga = value;
  else if (field.compare("disknilai", Qt::CaseInsensitive) == 0) diskon = value;
  const QString kode = m_lines->AsString("kodebarang");
  // The stock is read fresh from the server or the offline catalogue for every edit.
  const double stock = find(kode).totalstok;
  const auto update = [&] { return m_sale.UpdateLine(kode, qty, harga, diskon, stock); };
  // A false result is reported as short stock. The lines are shown again either way, so the grid
  // drops a value that was refused.
  if (!m_link.Either(update, update)) ShowWarning("Stok barang tidak mencukupi");
  const auto show = [&] { m_sale.ShowLines(m_lines, true); };
  m_link.Either(show, show);
  ShowTotal();
}

void TTillLines::ChangeUnit(const QVariant &idsatuan, const QString &satuan) {
  if (m_lines->IsEmpty()) return;
  const QString kode = m_lines->AsString("kodebarang");
  // find supplies the selling price and the stock that go to TPosSale::ChangeUnit with the new
  // unit id and name.
  const TDataBarang d = find(kode);
  const auto change = [&] { return m_sale.ChangeUnit(kode, idsatuan, satuan, d.hargajual, d.totalstok); };
  if (!m_link.Either(change, change)) ShowWarning("Stok barang tidak mencukupi");
  const auto show = [&] { m_sale.ShowLines(m_lines, true); };
  m_link.Either(show, show);
  ShowTotal();
}

bool TTillLines::RemoveOffline() {
  // Online, this returns false at once so the caller uses its own removal window. Offline, it
  // returns true even with no lines or a No answer, and the question defaults to No.
  if (!m_link.Offline()) return false;
  if (m_lines->IsEmpty()) return true;
  const QString kode = m_lines->AsString("kodebarang");
  if (Confirm("Hapus " + m_lines->AsString("namabarang") + " dari penjualan ini?", NConfirmDefault::cdNo)) {
    m_sale.DeleteLine(kode);
    Refresh();
  }
  return true;
}

void TTillLines::StepUnit() {
  // Acts only when the current cell is in column 2, the unit column.
  if (ui.dbgTemp->currentIndex().column() == 2) m_unitDelegate->StepUnit(ui.dbgTemp->currentIndex().row());
}
