#pragma once
// The shift report (Z) on paper: the same lines on the receipt printer (ESC/POS) and through the
// report template "LaporanShift.fr3" on the system's printers or in a PDF.

#include "reportengine/ReportRenderer.h"
#include "documents/KasirShiftDoc.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One line of the report: a section, a caption and its amount (empty for a line of text).
struct TShiftLine {
  QString bagian;
  QString keterangan;
  QString nilai;
  bool tebal = false;
};

// The report's lines, section by section.
QVector<TShiftLine> ShiftReportLines(const TShiftReport &z);

// The printer's bytes: initialise, the report, feed and cut.
QByteArray EscPosShiftReport(const TShiftReport &z, const QString &shopName, int paperMm);
// The pages of the template for the report; empty when the template is missing.
TReportDocument RenderShiftReport(const TShiftReport &z);

// Prints the report of shift idshift: mode 1 to this workstation's receipt printer when setting.ini
// names one, else to the template's printer; mode 0 a preview. A failure is shown as the warning
// "Tidak bisa mencetak laporan shift" with its reason, and gives false.
bool CetakLaporanShift(int idshift, int mode);
