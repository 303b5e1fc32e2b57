/*
 * Produces the shift (Z) report from a single list of lines and outputs it in two ways.
 * ShiftReportLines builds the lines. EscPosShiftReport turns them into receipt-printer bytes, and
 * RenderShiftReport feeds them to the template as an in-memory dataset. CetakLaporanShift reads
 * the workstation's printer setting and chooses among three outputs: ESC/POS, printing the
 * template, or a preview. Any exception is caught and shown as a warning.
 */
#include "pos/ShiftReport.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "ui/OvMessages.h"
#include "reportengine/ReportData.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPreview.h"
#include "reportengine/ReportTemplate.h"
#include "framework/OvReports.h"
#include "pos/EscPos.h"
#include "pos/EscPosReceipt.h"
#include "pos/ReceiptPrinter.h"

#include <QFile>

namespace {

const char *const Template = "LaporanShift.fr3";

// A null time prints as "-", e.g. the closing time of a shift that is still open.
QString when(const QDateTime &t) { return t.isNull() ? QString("-") : t.toString("dd/MM/yyyy HH:mm"); }

QString status(const TShift &s) {
  if (s.IsOpen()) return "Terbuka";
  return s.catatan.isEmpty() ? QString("Ditutup") : "Ditutup (" + s.catatan + ")";
}

// An amount taken off: "-20.000", but "0" when there is nothing.
QString less(double value) { return value == 0 ? QString("0") : "-" + ReceiptAmount(value); }

}  // namespace

QVector<TShiftLine> ShiftReportLines(const TShiftReport &z) {
  QVector<TShiftLine> l;
  // The two printers start a section heading whenever bagian changes, so the lines of each section
  // must stay consecutive.
  const QString sales = "Penjualan", methods = "Per Metode Pembayaran", cash = "Kas Laci", moves = "Mutasi Kas";
  l.push_back({sales, "Jumlah nota", QString::number(z.jumlahNota)});
  l.push_back({sales, "Penjualan kotor", ReceiptAmount(z.penjualanKotor)});
  l.push_back({sales, "Diskon", less(z.diskon)});
  l.push_back({sales, "Penjualan bersih", ReceiptAmount(z.penjualan), true});
  l.push_back({sales, "Jumlah retur", QString::number(z.jumlahRetur)});
  l.push_back({sales, "Nilai retur", less(z.retur)});
  for (const TShiftMethod &m : z.metode) {
    l.push_back({methods, m.metode, ReceiptAmount(m.penjualan)});
    // A method gets a return line only when it has returns.
    if (m.retur != 0) l.push_back({methods, "  Retur " + m.metode, less(m.retur)});
  }
  if (z.metode.isEmpty()) l.push_back({methods, "Belum ada penjualan", ""});
  l.push_back({cash, "Kas awal", ReceiptAmount(z.shift.kasAwal)});
  l.push_back({cash, "Tunai dari penjualan", ReceiptAmount(z.tunaiPenjualan)});
  l.push_back({cash, "Kas masuk", ReceiptAmount(z.kasMasuk)});
  l.push_back({cash, "Kas keluar", less(z.kasKeluar)});
  l.push_back({cash, "Retur tunai", less(z.tunaiRetur)});
  l.push_back({cash, "Kas seharusnya", ReceiptAmount(z.kasSeharusnya), true});
  // The counted cash and its difference appear only for a closed shift with a counted amount.
  // Otherwise a single text line explains why they are missing.
  if (z.shift.IsOpen()) {
    l.push_back({cash, "Kas dihitung", "(shift masih terbuka)"});
  } else if (z.kasHitung.isNull()) {
    l.push_back({cash, "Kas dihitung", "(tidak dihitung)"});
  } else {
    l.push_back({cash, "Kas dihitung", ReceiptAmount(z.kasHitung.toDouble()), true});
    const double selisih = z.Selisih().toDouble();
    // A negative difference is labelled short and a positive one over.
    l.push_back({cash, selisih < 0 ? "Selisih (kurang)" : selisih > 0 ? "Selisih (lebih)" : "Selisih",
                 ReceiptAmount(selisih), true});
  }
  l.push_back({cash, "Laci dibuka tanpa penjualan", QString::number(z.bukaLaci) + " kali"});
  for (const TShiftMovement &m : z.mutasi) {
    // Drawer openings are already counted in bukaLaci above, so they are not listed again among
    // the cash movements.
    if (m.jenis == TKasirShift::Drawer) continue;
    const QString sign = m.jenis == TKasirShift::CashOut ? "-" : "";
    l.push_back({moves, m.waktu.toString("HH:mm") + " " + m.jenis + ": " + m.alasan, sign + ReceiptAmount(m.jumlah)});
  }
  return l;
}

QByteArray EscPosShiftReport(const TShiftReport &z, const QString &shopName, int paperMm) {
  // The column count comes from the paper width and sets both the rule's length and where captions
  // and amounts wrap or spread.
  const int n = ReceiptPaper(paperMm).columns;
  const QString rule(n, '-');
  TEscPos p;
  p.Initialise().Align(TEscPos::Center).Bold(true);
  for (const QString &line : ReceiptWrap(shopName, n)) p.Line(line);
  p.Line("LAPORAN SHIFT (Z)").Bold(false).Align(TEscPos::Left).Line(rule);
  p.Line("Shift   : " + QString::number(z.shift.idshift));
  p.Line("Kasir   : " + z.shift.kasir);
  p.Line("Komputer: " + z.shift.komputer);
  p.Line("Dibuka  : " + when(z.shift.dibuka));
  p.Line("Ditutup : " + when(z.shift.ditutup));
  p.Line("Status  : " + status(z.shift));
  QString section;
  for (const TShiftLine &line : ShiftReportLines(z)) {
    if (line.bagian != section) {
      section = line.bagian;
      // A rule and a bold heading are printed each time the section changes from the line before.
      p.Line(rule).Bold(true).Line(section).Bold(false);
    }
    // Bold is switched on per line and always turned off again, so a bold total does not carry
    // over to the next line.
    p.Bold(line.tebal).Line(ReceiptSpread(line.keterangan, line.nilai, n)).Bold(false);
  }
  p.Line(rule).Line("Dicetak " + QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm"));
  p.Feed(3).Cut();
  return p.Bytes();
}

TReportDocument RenderShiftReport(const TShiftReport &z) {
  const QString file = ReportPath + Template;
  // A missing template gives an empty document rather than an error.
  if (!QFile::exists(file)) return {};
  std::vector<QVector<QVariant>> rows;
  // Each row holds four columns in the same order as the field names on the next line.
  for (const TShiftLine &l : ShiftReportLines(z)) rows.push_back({l.bagian, l.keterangan, l.nilai, l.tebal});
  TReportMemoryData data({"bagian", "keterangan", "nilai", "tebal"}, rows);
  const QVariantMap variables{{"NamaPerusahaan", Company[NCompany::cpNama]},
                              {"AlamatPerusahaan", Company[NCompany::cpAlamat]},
                              {"TelpPerusahaan", Company[NCompany::cpTelp]},
                              {"Shift", z.shift.idshift},
                              {"Kasir", z.shift.kasir},
                              {"Komputer", z.shift.komputer},
                              {"Dibuka", when(z.shift.dibuka)},
                              {"Ditutup", when(z.shift.ditutup)},
                              {"Status", status(z.shift)}};
  TReportInput input;
  input.dataSets.emplace_back("Z", &data);
  // Template variables are looked up ignoring case. The lambda holds variables by reference, which
  // is valid because RenderReport runs before this function returns.
  input.variable = [&variables](const QString &name, QVariant &value) {
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
        value = it.value();
        return true;
      }
    return false;
  };
  input.logo = LogoStream;
  input.imageFolder = ImagePath;
  return RenderReport(LoadReportTemplate(file), input);
}

bool CetakLaporanShift(int idshift, int mode) {
  try {
    const TShiftReport z = TKasirShift().Report(idshift);
    const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
    // Only a print request with a receipt printer configured skips the template and sends ESC/POS
    // bytes.
    if (mode == 1 && printer.kind != TReceiptPrinterSetting::System) {
      SendToReceiptPrinter(printer, EscPosShiftReport(z, Company[NCompany::cpNama], printer.paperMm));
      return true;
    }
    // The document is rendered once and then either printed or handed to the preview.
    TReportDocument doc = RenderShiftReport(z);
    if (mode == 1) {
      PrintReportDocument(doc, ReportPrinterName("pos"), "Laporan Shift " + QString::number(idshift));
      return true;
    }
    ExecPreviewDialog(nullptr, [&](TReportPreview *preview) {
      preview->Title = "Laporan Shift " + QString::number(idshift);
      // The print callback captures idshift by value, so it does not rely on this function's
      // locals.
      preview->OnPrint = [idshift](const TReportDocument &d) {
        PrintReportDocument(d, ReportPrinterName("pos"), "Laporan Shift " + QString::number(idshift));
      };
      // The document is moved into the preview, and doc is not used after this.
      preview->SetDocument(std::move(doc));
    }, QSize(700, 720));
    return true;
  } catch (const std::exception &e) {
    // An EOvError carries the user's message; any other exception falls back to what().
    auto *ov = dynamic_cast<const EOvError *>(&e);
    ShowWarning("Tidak bisa mencetak laporan shift\r\nPesan kesalahan : " +
                (ov ? ov->message() : QString::fromUtf8(e.what())));
    return false;
  }
}
