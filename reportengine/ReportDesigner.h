#pragma once
// The template designer: the bands and objects of a template drawn to scale, moved and sized with
// the mouse or set exactly in the property panel, a live preview over the report's current data,
// and saving back to the template file.

#include "reportengine/ReportRenderer.h"
#include "reportengine/ReportTemplate.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TReportPreview;
class TDesignObjectItem;

class TfrmReportDesigner : public QDialog {
  Q_OBJECT
public:
  using TRenderer = std::function<TReportDocument(const TReportTemplate &)>;
  TfrmReportDesigner(TReportTemplate tpl, TRenderer render, QWidget *parent = nullptr);

  const TReportTemplate &Template() const { return m_tpl; }
  bool Modified() const { return m_modified; }
  // Saves to the template's file, asking for a file name when it has none; false when not saved.
  bool Save();

  // Selection: band index into Template().bands, object index in that band (-1: the band itself).
  void Select(int band, int object);
  int SelectedBand() const { return m_band; }
  int SelectedObject() const { return m_object; }
  TReportObject *CurrentObject();
  // Changes the selected object and updates canvas, panel and preview as a user edit does.
  void ChangeCurrentObject(const std::function<void(TReportObject &)> &change);
  void AddObject(NReportObjectKind kind);
  void AddBand(NBandKind kind);
  void DeleteSelected();
  // What the "Sisipkan" list offers to put into a text besides the built-in variables: fields
  // ("Nota.\"namabarang\"") and the report's variables.
  void SetInsertables(const QStringList &expressions);
  // Renders the preview now instead of after the short pause that follows edits.
  void RefreshPreview();
  TReportPreview *Preview() const { return m_preview; }
  QString PreviewError() const;

  static constexpr double Scale = 3.6;  // canvas pixels per millimetre

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void reject() override;

private:
  friend class TDesignObjectItem;
  QWidget *buildProperties();
  void rebuildScene();
  void showSelection();
  void loadPanel();
  void applyPanel();
  void objectMoved(int band, int object, const QRectF &rect);
  void touched();
  bool confirmClose();

  TReportTemplate m_tpl;
  TRenderer m_render;
  bool m_modified = false;
  bool m_loading = false;
  bool m_fitted = false;
  int m_band = -1;
  int m_object = -1;
  QTimer m_previewTimer;

  QGraphicsScene *m_scene;
  QGraphicsView *m_canvas;
  std::vector<QGraphicsRectItem *> m_bandItems;
  TReportPreview *m_preview;
  QLabel *m_lblError;
  // Page.
  QDoubleSpinBox *m_spnPageW, *m_spnPageH, *m_spnMarginL, *m_spnMarginT, *m_spnMarginR, *m_spnMarginB;
  // Band.
  QGroupBox *m_grpBand;
  QDoubleSpinBox *m_spnBandH;
  QLineEdit *m_edtDataset, *m_edtGroup, *m_edtBandWhen;
  // Object.
  QGroupBox *m_grpObject;
  QPlainTextEdit *m_edtText;
  QComboBox *m_cbxInsert;
  QDoubleSpinBox *m_spnX, *m_spnY, *m_spnW, *m_spnH;
  QFontComboBox *m_cbxFont;
  QString m_shownFont;  // the family the font box showed for the object
  QDoubleSpinBox *m_spnSize, *m_spnLine;
  QCheckBox *m_chkBold, *m_chkItalic, *m_chkUnderline, *m_chkWrap, *m_chkStretch;
  QComboBox *m_cbxAlign, *m_cbxVAlign, *m_cbxFormat;
  QLineEdit *m_edtWhen, *m_edtBorders, *m_edtColor, *m_edtFill, *m_edtSource;
};
