/*
 * Runs the cashier's shift at the till. Start settles shifts closed offline, closes an open shift
 * that TKasirShift::Continues rejects for this user and the server's date, and opens a new one;
 * require calls Start whenever an action needs an open shift. m_shift holds this till's shift and
 * is reset to an empty TShift after each close, so IsOpen turns false; Show writes it to status
 * panel 3. Close refuses while the sale has lines and closes offline when the sync is down.
 * Otherwise it sends the waiting offline receipts, closes with the counted cash, prints the report
 * and starts the next shift.
 */
#include "pos/TillShift.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "ui/OvMessages.h"
#include "framework/StatusPanels.h"
#include "pos/EscPos.h"
#include "pos/PenjualanPOSShiftUnit.h"
#include "documents/PosSale.h"
#include "pos/ReceiptPrinter.h"
#include "pos/ShiftReport.h"
#include "pos/TillLayout.h"
#include "documents/TillLink.h"
#include "ui/BackgroundWait.h"

TTillShift::TTillShift(const TTillWidgets &widgets, const TPosSale &sale, TTillLink &link)
    : ui(widgets), m_sale(sale), m_link(link) {}

bool TTillShift::sendOffline() {
  const int waiting = m_link.Waiting();
  // The background wait ends when nothing is left or the link goes down. Its progress is the share
  // sent: with 10 waiting and 4 left it shows 60. The division is reached only when waiting is
  // above 0.
  if (waiting > 0 && m_link.Sync().State().up)
    WaitInBackground(ui.form, {"Tutup Shift", QString("Mengirim %1 nota offline ke server...").arg(waiting),
                               "frmKirimOffline",
                               [&] { return m_link.Waiting() == 0 || !m_link.Sync().State().up; },
                               [&] { return 100 * (waiting - m_link.Waiting()) / waiting; },
                               {}});
  // The count is read again whatever happened. Any receipt left, or a link now offline, refuses
  // the close.
  const int left = m_link.Waiting();
  if (left > 0) {
    ShowWarning(QString("Server belum dapat dihubungi: %1 nota offline belum terkirim.\r\n"
                        "Shift dapat ditutup setelah terhubung kembali.").arg(left));
    return false;
  }
  if (m_link.Offline()) {
    ShowWarning("Server belum dapat dihubungi: shift dapat ditutup setelah terhubung kembali.");
    return false;
  }
  return true;
}

void TTillShift::Show() {
  // Panel 3 shows the shift number with its opening day and time, or that no shift is open.
  ui.statMain->SetText(3, m_shift.IsOpen() ? "Shift " + QString::number(m_shift.idshift) + " sejak " +
                                                 m_shift.dibuka.toString("dd/MM HH:mm")
                                           : QString("Shift belum dibuka"));
}

bool TTillShift::settleOfflineCloses() {
  // Shifts closed offline must reach the server before the till starts; while any still wait,
  // Start gives up.
  if (m_link.ShiftClosesWaiting() > 0 && m_link.Sync().State().up)
    WaitInBackground(ui.form, {"Shift Kasir", "Mengirim shift yang ditutup offline ke server...", "frmKirimShift",
                               [&] { return m_link.ShiftClosesWaiting() == 0 || !m_link.Sync().State().up; },
                               {}, {}});
  if (m_link.ShiftClosesWaiting() > 0) {
    ShowWarning("Shift yang ditutup offline belum terkirim: server belum dapat dihubungi.");
    return false;
  }
  // Its report says it was closed offline.
  for (int idshift : m_link.ShiftReportsToPrint()) {
    CetakLaporanShift(idshift, 1);
    // A report is marked printed only after CetakLaporanShift returns.
    m_link.ShiftReportPrinted(idshift);
  }
  return true;
}

// Returns true when the shift stays open, after a No to the question (the default) or when the
// count window is left without a count. It returns false after an offline close, which leaves the
// till with no shift. Close passes that result on.
bool TTillShift::closeOffline() {
  if (!Confirm("Server belum dapat dihubungi.\r\nTutup shift " + QString::number(m_shift.idshift) +
                 " secara offline? Laporan shift dicetak saat kasir dibuka lagi dan server terhubung.",
               NConfirmDefault::cdNo))
    return true;
  bool closed = false;
  ShowPenjualanPOSShift(NShiftStep::ssTutup,
                        "Shift " + QString::number(m_shift.idshift) + " - " + m_shift.kasir + ", dibuka " +
                          m_shift.dibuka.toString("dd/MM/yyyy HH:mm") + ".\r\nHitung seluruh uang tunai di laci.",
                        [&](double counted, const QString &) {
                          m_link.CloseShiftOffline(m_shift.idshift, counted, CurrentUser.iduser);
                          closed = true;
                        });
  if (!closed) {
    ui.FocusKode();
    return true;
  }
  const int idshift = m_shift.idshift;
  m_shift = TShift();
  Show();
  ShowInfo("Shift " + QString::number(idshift) + " ditutup offline.\r\nShift baru dapat dibuka setelah server "
           "terhubung kembali.");
  return false;
}

bool TTillShift::Start() {
  if (!settleOfflineCloses()) return false;
  m_shift = m_shifts.Current();
  // An open shift that continues for this user and the server's date is kept as it is.
  if (m_shift.IsOpen() && !TKasirShift::Continues(m_shift, CurrentUser.iduser, OvDB->GetServerTime().date())) {
    // Left open when the program or the workstation stopped: its drawer is counted now.
    const TShift left = m_shift;
    const QString info = "Shift " + QString::number(left.idshift) + " (" + left.kasir + ", dibuka " +
                         left.dibuka.toString("dd/MM/yyyy HH:mm") + ") belum ditutup.\r\nHitung uang di laci untuk "
                         "menutupnya; ESC menutupnya tanpa hitungan (" + TKasirShift::AutoClosed + ").";
    // The window returns false when left with ESC; the shift is then closed with a null count
    // (QVariant()) instead of counted cash. Either way its report prints, and m_shift is emptied
    // so that a new shift is opened below.
    if (!ShowPenjualanPOSShift(NShiftStep::ssTutupTertinggal, info, [&](double counted, const QString &) {
          m_shifts.Close(left.idshift, counted, CurrentUser.iduser);
        }))
      m_shifts.Close(left.idshift, QVariant(), CurrentUser.iduser);
    CetakLaporanShift(left.idshift, 1);
    m_shift = TShift();
  }
  // With no open shift, a new one is opened with the counted opening cash, and the id Open returns
  // is loaded back into m_shift. A cancelled window leaves no shift, shows that, and returns
  // false.
  if (!m_shift.IsOpen() &&
      !ShowPenjualanPOSShift(NShiftStep::ssBuka, "Kasir: " + CurrentUser.nama + "\r\nHitung uang di laci sebagai kas awal.",
                             [&](double kasAwal, const QString &) {
                               m_shift = m_shifts.Load(m_shifts.Open(CurrentUser.iduser, kasAwal));
                             })) {
    Show();
    return false;
  }
  Show();
  ui.ShowNotice("Shift " + QString::number(m_shift.idshift) + " berjalan.");
  return true;
}

bool TTillShift::require() {
  // An open shift is used as it is; otherwise the full Start runs, with its questions.
  if (m_shift.IsOpen()) return true;
  return Start();
}

void TTillShift::CashInOut(bool masuk) {
  if (require()) {
    double amount = 0;
    // amount is set only inside the callback, so the notice shows the amount actually recorded.
    // Focus returns below whether or not a shift could be opened.
    if (ShowPenjualanPOSShift(masuk ? NShiftStep::ssMasuk : NShiftStep::ssKeluar,
                              "Shift " + QString::number(m_shift.idshift) + " - " + m_shift.kasir,
                              [&](double jumlah, const QString &alasan) {
                                m_shifts.AddCash(m_shift.idshift, masuk, jumlah, alasan, CurrentUser.iduser);
                                amount = jumlah;
                              }))
      ui.ShowNotice(QString(masuk ? "Kas masuk" : "Kas keluar") + " Rp. " + FormatNumber(amount) + " dicatat.");
  }
  ui.FocusKode();
}

void TTillShift::OpenDrawer() {
  // Focus goes back first, so every early return leaves the code box ready.
  ui.FocusKode();
  if (!CekHakAkses(mnBukaLaci, Hak(NHakAction::haStatus))) {
    ShowWarning("Anda tidak mempunyai hak untuk membuka laci kas (hak \"Buka Laci\").");
    return;
  }
  const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
  // The drawer opens only through a receipt printer that is not the System kind and has its drawer
  // enabled.
  if (printer.kind == TReceiptPrinterSetting::System || !printer.drawer) {
    ShowWarning("Laci kas dibuka melalui printer struk.\r\nPilih printer struk dan aktifkan laci kas pada "
                "Setting Program > Printer Struk.");
    return;
  }
  try {
    // A printer error returns before anything is logged. The opening is logged only while a shift
    // is open.
    SendToReceiptPrinter(printer, TEscPos().Initialise().KickDrawer().Bytes());
  } catch (const EOvError &e) {
    ShowWarning("Laci kas tidak dapat dibuka\r\nPesan kesalahan : " + e.message());
    return;
  }
  if (m_shift.IsOpen()) m_shifts.DrawerOpened(m_shift.idshift, CurrentUser.iduser);
  ui.ShowNotice("Laci kas dibuka.");
}

// Returns false only when the till is left with no shift: after an offline close, or when the next
// Start opens none. Every refusal returns true.
bool TTillShift::Close() {
  ui.FocusKode();
  if (!m_shift.IsOpen()) {
    ShowWarning("Belum ada shift yang dibuka di komputer ini.");
    return true;
  }
  if (m_sale.LineCount() > 0) {
    ShowWarning("Selesaikan penjualan yang sedang berjalan (F10) atau tahan dulu (F7) sebelum menutup shift.");
    return true;
  }
  // With the sync down, the close goes the offline way and the steps below are skipped.
  if (!m_link.Sync().State().up) return closeOffline();
  if (!sendOffline()) return true;
  TShiftReport z;
  if (!ShowPenjualanPOSShift(NShiftStep::ssTutup,
                             "Shift " + QString::number(m_shift.idshift) + " - " + m_shift.kasir + ", dibuka " +
                               m_shift.dibuka.toString("dd/MM/yyyy HH:mm") + ".\r\nHitung seluruh uang tunai di laci.",
                             [&](double counted, const QString &) {
                               z = m_shifts.Close(m_shift.idshift, counted, CurrentUser.iduser);
                             })) {
    ui.FocusKode();
    return true;
  }
  // m_shift is emptied before the report and the next Start, so a failed Start leaves no stale
  // shift on the status bar.
  m_shift = TShift();
  Show();
  m_link.Sync().ReturnNumbers(3000);
  CetakLaporanShift(z.shift.idshift, 1);
  ShowInfo("Shift " + QString::number(z.shift.idshift) + " ditutup.\r\nKas seharusnya : Rp. " +
           FormatNumber(z.kasSeharusnya) + "\r\nKas dihitung : Rp. " + FormatNumber(z.kasHitung.toDouble()) +
           "\r\nSelisih : Rp. " + FormatNumber(z.Selisih().toDouble()));
  // The next cashier's shift is offered at once; if it is not opened, Close returns false.
  if (!Start()) return false;
  ui.FocusKode();
  return true;
}
