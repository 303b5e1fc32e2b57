/*
 * Reads and writes the receipt printer's setting in an ini file, and sends raw bytes to that
 * printer according to its kind. A network or serial connection is first asked for the paper's
 * state, then all the bytes must be written within the timeout. A device file is opened and
 * written in a single call. Every failure raises through RaiseError with an Indonesian message,
 * most of them telling the user to reprint with F8.
 */
#include "pos/ReceiptPrinter.h"

#include "data/OvFunctions.h"
#include "data/OvIniFile.h"

#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

namespace {

const char *const Section = "struk";
// Indexed by NKind: the read loop casts the matching index to NKind, and the write uses s.kind as
// the index. The order must stay the same as the enum.
const char *const KindNames[] = {"sistem", "usb", "jaringan", "serial"};
// The port used when the address gives none.
constexpr quint16 RawPrintPort = 9100;

// DLE EOT 4: the printer answers one byte about its paper roll; bits 5 and 6 say it has run out.
const QByteArray PaperStatusQuery("\x10\x04\x04", 3);
constexpr char PaperOut = 0x60;

// Asks a two-way connection for the paper's state; a printer that does not answer is taken at
// its word that it prints.
template <typename TDevice>
void refuseWithoutPaper(TDevice &device, const QString &printer) {
  device.write(PaperStatusQuery);
  // Each wait is 500 ms. When the write or the answer does not come in time, the function returns
  // without raising and printing goes ahead.
  if (!device.waitForBytesWritten(500) || !device.waitForReadyRead(500)) return;
  const QByteArray answer = device.readAll();
  // Only the last byte read is tested, so when several bytes arrive, the newest status decides.
  if (!answer.isEmpty() && (answer.back() & PaperOut))
    RaiseError("Kertas printer struk " + printer + " habis.\r\nGanti kertas lalu cetak ulang nota (F8).");
}

template <typename TDevice>
void writeAll(TDevice &device, const QByteArray &bytes, int timeoutMs, const QString &printer) {
  // Both a short write and bytes not flushed within timeoutMs raise, with the device's own
  // errorString as the reason.
  if (device.write(bytes) != bytes.size() || !device.waitForBytesWritten(timeoutMs))
    RaiseError("Printer struk " + printer + " tidak menerima data: " + device.errorString() +
               "\r\nNota tetap tersimpan; cetak ulang dengan F8.");
}

void sendOverNetwork(const QString &address, const QByteArray &bytes, int timeoutMs) {
  QString host = address.trimmed();
  quint16 port = RawPrintPort;
  const int colon = host.lastIndexOf(':');
  // Only a single colon with text before it marks a port, e.g. "printer:9101" gives host "printer"
  // and port 9101. An address with ']' or with several colons keeps port 9100. A port that is not
  // a number converts to 0.
  if (colon > 0 && !host.contains(']') && host.count(':') == 1) {
    port = quint16(host.mid(colon + 1).toUInt());
    host = host.left(colon);
  }
  QTcpSocket socket;
  socket.connectToHost(host, port);
  const QString printer = host + ":" + QString::number(port);
  if (!socket.waitForConnected(timeoutMs))
    RaiseError("Printer struk " + printer + " tidak menjawab.\r\nPeriksa printer menyala dan terhubung ke "
               "jaringan; nota tetap tersimpan, cetak ulang dengan F8.");
  refuseWithoutPaper(socket, printer);
  writeAll(socket, bytes, timeoutMs, printer);
  socket.disconnectFromHost();
  // The wait happens only while the socket is not yet unconnected, so the disconnect can finish
  // before the socket goes out of scope.
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
}

void sendToSerialPort(const TReceiptPrinterSetting &s, const QByteArray &bytes, int timeoutMs) {
  QSerialPort port(s.address);
  port.setBaudRate(s.baud);
  // The port is opened read-write because the paper query needs to read the printer's answer.
  if (!port.open(QIODevice::ReadWrite))
    RaiseError("Printer struk " + s.address + " tidak dapat dibuka: " + port.errorString() +
               "\r\nNota tetap tersimpan; cetak ulang dengan F8.");
  refuseWithoutPaper(port, s.address);
  writeAll(port, bytes, timeoutMs, s.address);
}

void sendToDevice(const QString &path, const QByteArray &bytes) {
  QFile device(path);
  // No paper check is made here: the file is opened write-only and unbuffered, and a short write
  // counts as a failure.
  if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size())
    RaiseError("Printer struk " + path + " tidak dapat dipakai: " + device.errorString() +
               "\r\nPeriksa printer menyala dan kabelnya; nota tetap tersimpan, cetak ulang dengan F8.");
}

}  // namespace

TReceiptPrinterSetting ReadReceiptPrinterSetting(const QString &iniFile) {
  TIniFile ini(iniFile);
  TReceiptPrinterSetting s;
  // Matching ignores case and surrounding spaces. An unknown kind leaves s.kind at its default,
  // System.
  const QString kind = ini.ReadString(Section, "jenis", KindNames[0]).trimmed().toLower();
  for (int k = 0; k < 4; ++k)
    if (kind == KindNames[k]) s.kind = TReceiptPrinterSetting::NKind(k);
  s.address = ini.ReadString(Section, "alamat").trimmed();
  s.baud = ini.ReadInteger(Section, "baud", 9600);
  // Any width of 58 or less becomes 58 and anything else becomes 80, e.g. 57 gives 58 and 76 gives
  // 80.
  s.paperMm = ini.ReadInteger(Section, "lebar", 80) <= 58 ? 58 : 80;
  // Any nonzero value turns the drawer kick on.
  s.drawer = ini.ReadInteger(Section, "laci", 1) != 0;
  return s;
}

void WriteReceiptPrinterSetting(const QString &iniFile, const TReceiptPrinterSetting &s) {
  TIniFile ini(iniFile);
  ini.WriteString(Section, "jenis", KindNames[s.kind]);
  ini.WriteString(Section, "alamat", s.address);
  ini.WriteInteger(Section, "baud", s.baud);
  ini.WriteInteger(Section, "lebar", s.paperMm);
  ini.WriteInteger(Section, "laci", s.drawer ? 1 : 0);
  ini.UpdateFile();
}

void SendToReceiptPrinter(const TReceiptPrinterSetting &s, const QByteArray &bytes, int timeoutMs) {
  // An empty address raises before the kind is looked at, even for System.
  if (s.address.isEmpty()) RaiseError("Alamat printer struk belum diisi pada setting printer.");
  switch (s.kind) {
  case TReceiptPrinterSetting::Network: sendOverNetwork(s.address, bytes, timeoutMs); break;
  case TReceiptPrinterSetting::Serial: sendToSerialPort(s, bytes, timeoutMs); break;
  case TReceiptPrinterSetting::Device: sendToDevice(s.address, bytes); break;
  // System receipts go through the report, so bytes sent here for that kind are refused.
  case TReceiptPrinterSetting::System: RaiseError("Printer struk memakai printer sistem."); break;
  }
}
