#pragma once
// The program settings: the company identity printed on every document and list, the logo, the
// prefixes of the document numbers (all in the database), and this workstation's receipt printer
// (in its setting.ini), and the shop's scale barcodes (in the database).

#include "framework/DialogUnit.h"
#include "pos/ScaleBarcode.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDBGrid;
class TOvDataSet;

class TfrmSettingProgram : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmSettingProgram(QObject *owner = nullptr, QWidget *parent = nullptr);

  // Reads the stored settings into the pages "Perusahaan" and "Printer Struk".
  void FormShow();
  // The logo shown: the bytes of a JPEG file; empty for none.
  void SetLogo(const QByteArray &jpeg);
  QByteArray Logo() const { return m_logo; }
  // Loads a JPEG file as the new logo (not stored until OK).
  void LoadLogoFile(const QString &fileName);
  void btnOKClick() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TScaleFormat scaleFormat() const;
  QByteArray m_logo;

private:
  // The window's controls; tests find them by their object names.
  QTabWidget *pgcSetting;
  QWidget *tsPerusahaan, *tsNota, *tsStruk, *tsTimbangan;
  QLineEdit *edtNamaKantor;
  QPlainTextEdit *mmoAlamatKantor;
  QLineEdit *edtTelpKantor;
  QLineEdit *edtFaxKantor;
  QLabel *imgLogo;
  QLabel *lblLogo;
  QPushButton *btnHapusFoto;
  TDBGrid *dbgNota;
  TOvDataSet *qryNota;
  QComboBox *cmbJenisPrinter;  // sistem, usb, jaringan, serial
  QLineEdit *edtAlamatPrinter;
  QComboBox *cmbBaud;
  QComboBox *cmbLebarKertas;   // 58 or 80 mm
  QCheckBox *chkLaci;
  QSpinBox *spnAwalanDari, *spnAwalanSampai;  // two-digit prefixes of the scale's barcodes
  QSpinBox *spnDigitKode;                     // digits of the item code
  QComboBox *cmbIsiTimbangan;                 // weight in grams or price
  QLabel *lblPolaTimbangan;                   // the barcode's layout as set
};

// Opens the dialog (rights on menu 3); returns its result.
int ShowSettingProgram();
