/*
 * Builds the program settings dialog with four tabs and moves values between its widgets and three
 * stores: the shared Company values and LogoStream handled by LoadSetting and SaveSetting, the
 * workstation's settings file for the receipt printer, and the scale format read and written
 * through ReadScaleFormat and WriteScaleFormat. The constructor creates the widgets and wires the
 * printer and scale pages so their enabled states and pattern text follow the choices made.
 * FormShow must run before the dialog is shown to copy the stored values into the widgets, as
 * ShowSettingProgram does. The logo waits in m_logo until OK, and so do the other pages, except
 * the document-number prefixes, which the Nota grid writes on each edit. btnOKClick validates the
 * pages, then saves everything and closes as Accepted, or shows the error and stays open.
 */
#include "settings/SettingProgramUnit.h"

#include "ui/AppShell.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "pos/ReceiptPrinter.h"
#include "pos/ScaleBarcode.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmSettingProgram::TfrmSettingProgram(QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setObjectName("frmSettingProgram");
  setWindowTitle("Setting Program");
  setFixedSize(560, 410);
  // The title action is set only when AppShell() returns a shell; without one the dialog is still
  // built, just without it.
  if (AppShell()) SetTitleAction(AppShell()->Action("_Setting"));

  pgcSetting = new QTabWidget(pnlData);
  pgcSetting->setObjectName("pgcSetting");
  tsPerusahaan = new QWidget;
  tsPerusahaan->setObjectName("tsPerusahaan");
  tsNota = new QWidget;
  tsNota->setObjectName("tsNota");
  pgcSetting->addTab(tsPerusahaan, "Perusahaan");
  pgcSetting->addTab(tsNota, "Nota");
  tsStruk = new QWidget;
  tsStruk->setObjectName("tsStruk");
  pgcSetting->addTab(tsStruk, "Printer Struk");
  tsTimbangan = new QWidget;
  tsTimbangan->setObjectName("tsTimbangan");
  pgcSetting->addTab(tsTimbangan, "Timbangan");

  edtNamaKantor = new QLineEdit;
  edtNamaKantor->setObjectName("edtNamaKantor");
  mmoAlamatKantor = new QPlainTextEdit;
  mmoAlamatKantor->setObjectName("mmoAlamatKantor");
  // Tab moves on to the next field instead of typing a tab character into the address.
  mmoAlamatKantor->setTabChangesFocus(true);
  mmoAlamatKantor->setMaximumHeight(70);
  edtTelpKantor = new QLineEdit;
  edtTelpKantor->setObjectName("edtTelpKantor");
  edtFaxKantor = new QLineEdit;
  edtFaxKantor->setObjectName("edtFaxKantor");
  auto *form = new QFormLayout;
  form->addRow("Nama Perusahaan", edtNamaKantor);
  form->addRow("Alamat", mmoAlamatKantor);
  form->addRow("Telp", edtTelpKantor);
  form->addRow("Fax", edtFaxKantor);

  auto *logoPanel = new TPanel("pnlLogo");
  logoPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  logoPanel->setFixedSize(150, 150);
  imgLogo = new QLabel(logoPanel);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setAlignment(Qt::AlignCenter);
  imgLogo->setCursor(Qt::PointingHandCursor);
  // This label stands in for the image when there is no logo; SetLogo shows exactly one of the
  // two.
  lblLogo = new QLabel("Klik disini \r\nuntuk mengganti logo", logoPanel);
  lblLogo->setObjectName("lblLogo");
  lblLogo->setAlignment(Qt::AlignCenter);
  lblLogo->setCursor(Qt::PointingHandCursor);
  auto *logoLayout = new QVBoxLayout(logoPanel);
  logoLayout->addWidget(imgLogo);
  logoLayout->addWidget(lblLogo);
  // Both labels route their mouse releases through eventFilter, which opens the file dialog.
  imgLogo->installEventFilter(this);
  lblLogo->installEventFilter(this);
  btnHapusFoto = new QPushButton("Hapus logo");
  btnHapusFoto->setObjectName("btnHapusFoto");
  btnHapusFoto->setToolTip("Hapus Logo");
  // Keeps this button from becoming the dialog's default, so Enter in an edit cannot clear the
  // logo.
  btnHapusFoto->setAutoDefault(false);
  // An empty array means no logo to SetLogo; like a loaded file, the removal reaches LogoStream
  // only when OK is pressed.
  connect(btnHapusFoto, &QPushButton::clicked, this, [this] { SetLogo({}); });
  auto *logoColumn = new QVBoxLayout;
  logoColumn->addWidget(logoPanel);
  logoColumn->addWidget(btnHapusFoto);
  logoColumn->addStretch();
  auto *company = new QHBoxLayout(tsPerusahaan);
  company->addLayout(form, 1);
  company->addLayout(logoColumn);

  qryNota = new TOvDataSet(OvDB, this);
  qryNota->setObjectName("qryNota");
  qryNota->SetSQL("select * \nfrom tempnomor");
  dbgNota = new TDBGrid(tsNota);
  dbgNota->setObjectName("dbgNota");
  dbgNota->SetDataSet(qryNota);
  dbgNota->SetColumns({{"tabel", "Nama Nota", 180}, {"noakhir", "Nomor Nota", 110}, {"prefix", "Awalan Nota", 110}});
  // A prefix is written when it is changed, whatever becomes of the dialog; a prefix another
  // document kind uses is refused by the table's unique key.
  dbgNota->SetEditable({"prefix"}, [this](int row, const QString &, const QVariant &value) {
    // The row's idnomor picks the record, and the prefix is trimmed before it is stored, so "INV "
    // is stored as "INV".
    const QString id = qryNota->Value(row, "idnomor").toString();
    UpdateData("tempnomor", {"prefix"}, {value.toString().trimmed()}, {"idnomor"}, {id}, true);
    // Reloads the grid so it shows the prefix as the table now holds it.
    RefreshData(qryNota, 1);
  });
  (new QVBoxLayout(tsNota))->addWidget(dbgNota);

  // The till's receipt printer belongs to this workstation: it is kept in its setting.ini.
  cmbJenisPrinter = new QComboBox;
  cmbJenisPrinter->setObjectName("cmbJenisPrinter");
  cmbJenisPrinter->addItems({"Printer sistem (template struk)", "USB (file perangkat)", "Jaringan (TCP, port 9100)",
                             "Serial"});
  edtAlamatPrinter = new QLineEdit;
  edtAlamatPrinter->setObjectName("edtAlamatPrinter");
  cmbBaud = new QComboBox;
  cmbBaud->setObjectName("cmbBaud");
  cmbBaud->addItems({"9600", "19200", "38400", "57600", "115200"});
  cmbLebarKertas = new QComboBox;
  cmbLebarKertas->setObjectName("cmbLebarKertas");
  cmbLebarKertas->addItems({"58 mm", "80 mm"});
  chkLaci = new QCheckBox("Buka laci uang saat struk penjualan tunai dicetak");
  chkLaci->setObjectName("chkLaci");
  auto *struk = new QFormLayout(tsStruk);
  struk->addRow("Jenis printer", cmbJenisPrinter);
  struk->addRow("Alamat", edtAlamatPrinter);
  struk->addRow("Baud (serial)", cmbBaud);
  struk->addRow("Lebar kertas", cmbLebarKertas);
  struk->addRow(QString(), chkLaci);
  auto *hint = new QLabel("Contoh alamat: /dev/usb/lp0, 192.168.1.50:9100, /dev/ttyUSB0.\n"
                          "Setting ini berlaku untuk komputer ini saja.");
  hint->setObjectName("lblPrinterHint");
  hint->setWordWrap(true);
  struk->addRow(hint);
  auto followKind = [this] {
    // The combo index is cast straight to NKind here, in FormShow and in btnOKClick, so the items
    // must stay in the order of TReceiptPrinterSetting's kinds.
    const auto kind = TReceiptPrinterSetting::NKind(cmbJenisPrinter->currentIndex());
    // A system printer uses none of the fields below, and only Serial uses the baud rate: choosing
    // "Jaringan" enables the address, paper width and drawer but leaves the baud disabled.
    edtAlamatPrinter->setEnabled(kind != TReceiptPrinterSetting::System);
    cmbBaud->setEnabled(kind == TReceiptPrinterSetting::Serial);
    cmbLebarKertas->setEnabled(kind != TReceiptPrinterSetting::System);
    chkLaci->setEnabled(kind != TReceiptPrinterSetting::System);
  };
  connect(cmbJenisPrinter, &QComboBox::currentIndexChanged, this, followKind);
  // Run once so the enabled states match the first item; if FormShow later selects that same
  // index, currentIndexChanged does not fire.
  followKind();

  // The barcodes the shop's scale prints (shop-wide, in the database).
  auto spin = [](const char *name, int from, int to) {
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(from, to);
    return s;
  };
  // The prefix spins allow 20 to 29, the two-digit prefixes of the scale's barcodes; the item code
  // may have 1 to 7 digits.
  spnAwalanDari = spin("spnAwalanDari", 20, 29);
  spnAwalanSampai = spin("spnAwalanSampai", 20, 29);
  spnDigitKode = spin("spnDigitKode", 1, 7);
  cmbIsiTimbangan = new QComboBox;
  cmbIsiTimbangan->setObjectName("cmbIsiTimbangan");
  cmbIsiTimbangan->addItems({"Berat (gram)", "Harga"});
  lblPolaTimbangan = new QLabel;
  lblPolaTimbangan->setObjectName("lblPolaTimbangan");
  lblPolaTimbangan->setWordWrap(true);
  auto *prefixes = new QHBoxLayout;
  prefixes->addWidget(spnAwalanDari);
  prefixes->addWidget(new QLabel("sampai"));
  prefixes->addWidget(spnAwalanSampai);
  prefixes->addStretch();
  auto *scale = new QFormLayout(tsTimbangan);
  scale->addRow("Awalan barcode", prefixes);
  scale->addRow("Digit kode barang", spnDigitKode);
  scale->addRow("Sisa digit berisi", cmbIsiTimbangan);
  scale->addRow(lblPolaTimbangan);
  auto showPattern = [this] {
    // An empty Problem() means the format is usable and the label shows its layout; otherwise the
    // problem text replaces it. With prefix 21, 5 item digits and 5 value digits the example reads
    // 21KKKKKNNNNNC: K for the item code, N for the value, C for the check digit.
    const TScaleFormat f = scaleFormat();
    const QString problem = f.Problem();
    lblPolaTimbangan->setText(
      problem.isEmpty()
        ? QString("Barcode 13 digit: %1 awalan, %2 digit kode barang, %3 digit %4, 1 digit pemeriksa.\n"
                  "Contoh: %5")
            .arg(2).arg(f.itemDigits).arg(f.valueDigits())
            .arg(f.value == TScaleFormat::Weight ? "berat dalam gram" : "harga")
            .arg(QString::number(f.prefixFrom) + QString(f.itemDigits, 'K') + QString(f.valueDigits(), 'N') + "C")
        : problem);
  };
  // Any change to the three spins or the value combo redraws the pattern text.
  for (QSpinBox *s : {spnAwalanDari, spnAwalanSampai, spnDigitKode}) connect(s, &QSpinBox::valueChanged, this, showPattern);
  connect(cmbIsiTimbangan, &QComboBox::currentIndexChanged, this, showPattern);

  (new QVBoxLayout(pnlData))->addWidget(pgcSetting);
  InitTempNomor();
  RefreshData(qryNota, 2);
}

bool TfrmSettingProgram::eventFilter(QObject *watched, QEvent *event) {
  // Only a mouse release on one of the two logo labels opens the file dialog, and that event is
  // consumed. If the dialog is cancelled, the name is empty and the logo stays as it was.
  // LoadLogoFile runs inside RunGuarded.
  if ((watched == imgLogo || watched == lblLogo) && event->type() == QEvent::MouseButtonRelease) {
    const QString file = QFileDialog::getOpenFileName(this, "Logo", QString(), "Gambar JPEG (*.jpg *.jpeg)");
    if (!file.isEmpty()) RunGuarded([&] { LoadLogoFile(file); });
    return true;
  }
  return TfrmDialog::eventFilter(watched, event);
}

// Each opening starts on the company page. LoadSetting runs before Company is read, so the edits
// show the stored values.
void TfrmSettingProgram::FormShow() {
  pgcSetting->setCurrentWidget(tsPerusahaan);
  LoadSetting();
  edtNamaKantor->setText(Company[NCompany::cpNama]);
  mmoAlamatKantor->setPlainText(Company[NCompany::cpAlamat]);
  edtTelpKantor->setText(Company[NCompany::cpTelp]);
  edtFaxKantor->setText(Company[NCompany::cpFax]);
  edtNamaKantor->setFocus();
  // Copies the stored logo into m_logo too, so OK without a change writes the same bytes back.
  SetLogo(LogoStream);
  const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
  cmbJenisPrinter->setCurrentIndex(printer.kind);
  edtAlamatPrinter->setText(printer.address);
  // The combo is not editable, so a stored baud that is not one of its items leaves the current
  // selection unchanged.
  cmbBaud->setCurrentText(QString::number(printer.baud));
  // Any width other than 58 is shown as 80 mm and is saved as 80 when OK is pressed.
  cmbLebarKertas->setCurrentIndex(printer.paperMm == 58 ? 0 : 1);
  chkLaci->setChecked(printer.drawer);
  const TScaleFormat scale = ReadScaleFormat();
  spnAwalanDari->setValue(scale.prefixFrom);
  spnAwalanSampai->setValue(scale.prefixTo);
  spnDigitKode->setValue(scale.itemDigits);
  // The combo index is taken as the NValue, so "Berat" must stay first and "Harga" second.
  cmbIsiTimbangan->setCurrentIndex(scale.value);
}

// Reads the widgets as they are, with no checks; callers check the result with Problem().
TScaleFormat TfrmSettingProgram::scaleFormat() const {
  TScaleFormat f;
  f.prefixFrom = spnAwalanDari->value();
  f.prefixTo = spnAwalanSampai->value();
  f.itemDigits = spnDigitKode->value();
  f.value = TScaleFormat::NValue(cmbIsiTimbangan->currentIndex());
  return f;
}

// m_logo keeps the bytes as given, whether or not they decode. The preview is fitted into 130×100
// with its aspect ratio kept, so a 400×200 image shows at 130×65. When there is no image, the hint
// label replaces it.
void TfrmSettingProgram::SetLogo(const QByteArray &jpeg) {
  m_logo = jpeg;
  QImage image;
  if (!jpeg.isEmpty()) image.loadFromData(jpeg, "JPEG");
  imgLogo->setPixmap(image.isNull() ? QPixmap()
                                    : QPixmap::fromImage(image.scaled(130, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  imgLogo->setVisible(!image.isNull());
  lblLogo->setVisible(image.isNull());
}

// The file must open and decode as JPEG; SetLogo is reached only after both checks.
void TfrmSettingProgram::LoadLogoFile(const QString &fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + fileName);
  const QByteArray bytes = f.readAll();
  if (QImage::fromData(bytes, "JPEG").isNull()) RaiseError(fileName + " bukan gambar JPEG");
  SetLogo(bytes);
}

// The checks run in page order: company name and address, then the printer address (only for kinds
// other than the system printer), then the scale format.
void TfrmSettingProgram::btnOKClick() {
  CheckRequired(edtNamaKantor, "Nama perusahaan", edtNamaKantor->text().trimmed().isEmpty());
  CheckRequired(mmoAlamatKantor, "Alamat Kantor", mmoAlamatKantor->toPlainText().trimmed().isEmpty());
  TReceiptPrinterSetting printer;
  printer.kind = TReceiptPrinterSetting::NKind(cmbJenisPrinter->currentIndex());
  printer.address = edtAlamatPrinter->text().trimmed();
  printer.baud = cmbBaud->currentText().toInt();
  printer.paperMm = cmbLebarKertas->currentIndex() == 0 ? 58 : 80;
  printer.drawer = chkLaci->isChecked();
  if (printer.kind != TReceiptPrinterSetting::System) {
    // Switches to the printer page first, so the edit CheckRequired points at can be seen.
    if (printer.address.isEmpty()) pgcSetting->setCurrentWidget(tsStruk);
    CheckRequired(edtAlamatPrinter, "Alamat printer struk", printer.address.isEmpty());
  }
  const TScaleFormat scale = scaleFormat();
  if (!scale.Problem().isEmpty()) {
    // Shows the scale page and focuses its first spin before the warning, so the fields at fault
    // are visible.
    pgcSetting->setCurrentWidget(tsTimbangan);
    spnAwalanDari->setFocus();
    ShowWarning(scale.Problem(), true);
  }
  // Busy cursor and a disabled OK while saving. Both paths below undo them before closing or
  // showing the error, which keeps the override-cursor stack balanced.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  btnOK->setEnabled(false);
  try {
    Company[NCompany::cpNama] = edtNamaKantor->text();
    Company[NCompany::cpAlamat] = mmoAlamatKantor->toPlainText();
    Company[NCompany::cpTelp] = edtTelpKantor->text();
    Company[NCompany::cpFax] = edtFaxKantor->text();
    // The company values and the logo are put in place before SaveSetting is called.
    LogoStream = m_logo;
    SaveSetting();
    // The writes run one after another. If a later one throws, the earlier ones stay done, the
    // in-memory Company values stay changed, and the dialog remains open with the error shown.
    WriteReceiptPrinterSetting(OvDB->SettingsFile(), printer);
    WriteScaleFormat(scale);
    btnOK->setEnabled(true);
    QApplication::restoreOverrideCursor();
    Close(QDialog::Accepted);
  } catch (const std::exception &e) {
    btnOK->setEnabled(true);
    QApplication::restoreOverrideCursor();
    ShowDBError(e);
  }
}

int ShowSettingProgram() {
  // Checks the status right on the settings menu before the dialog is built.
  if (!CekHakAkses(mnSetting, Hak(NHakAction::haStatus))) ShowError("Anda tidak diperkenankan mengakses menu ini", true);
  // Owned by qApp; FormShow loads the stored values before the modal run.
  auto *form = new TfrmSettingProgram(qApp);
  form->FormShow();
  return form->ShowModal();
}
