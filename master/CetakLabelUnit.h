#pragma once
// "Cetak Label": barcode labels for items picked in the catalogue or received on a purchase. The
// user picks the label stock (a label template of the report folder), how many labels each item
// gets, the price level printed and, on a sheet, the label to start at; then previews, prints
// (on the template's printer) or designs the template.

#include "master/BarcodeLabels.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TfrmCetakLabel : public QDialog {
  Q_OBJECT
public:
  // withQuantity: the items carry quantities (a purchase's received units) offered as a count.
  TfrmCetakLabel(QList<TLabelItem> items, bool withQuantity, QWidget *parent = nullptr);

  // The label sheets as chosen now; raises EOvError for a template that cannot be read.
  TReportDocument Document() const;
  int LabelCount() const;

private:
  TReportTemplate currentTemplate() const;
  void templateChanged();
  void preview();
  void print();
  void design();

  QList<TLabelItem> m_items;
  // The window's controls; tests find them by their object names.
  QLabel *lblProduk;
  QComboBox *cmbLabel;
  QRadioButton *rbSalinan, *rbStok, *rbDiterima;
  QSpinBox *spnSalinan;
  QSpinBox *spnLevelHarga;
  QSpinBox *spnMulai;
  QPushButton *btnPratinjau, *btnCetak, *btnDesain, *btnTutup;
};

// Opens the dialog for these items (nothing when there are none).
void ShowCetakLabel(const QList<TLabelItem> &items, bool withQuantity, QWidget *parent = nullptr);
