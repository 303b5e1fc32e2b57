#pragma once
// Where the till sends its receipts besides the system's printers: an ESC/POS printer on a USB
// device file, on the network (raw TCP, port 9100) or on a serial port. Kept per workstation in
// setting.ini, section "struk".

#include <QByteArray>
#include <QString>

struct TReceiptPrinterSetting {
  enum NKind { System, Device, Network, Serial };
  NKind kind = System;  // System: the receipt goes through the report and the system's printer
  QString address;      // /dev/usb/lp0; 192.168.1.50 or 192.168.1.50:9100; /dev/ttyUSB0
  int baud = 9600;      // serial ports only
  int paperMm = 80;     // 58 or 80
  bool drawer = true;   // kick the cash drawer on a sale paid in cash
};

TReceiptPrinterSetting ReadReceiptPrinterSetting(const QString &iniFile);
void WriteReceiptPrinterSetting(const QString &iniFile, const TReceiptPrinterSetting &setting);

// Sends bytes to the printer within timeoutMs. Raises EOvError with the user's message when the
// printer cannot be reached, does not take the bytes, or reports that its paper has run out.
void SendToReceiptPrinter(const TReceiptPrinterSetting &setting, const QByteArray &bytes, int timeoutMs = 3000);
