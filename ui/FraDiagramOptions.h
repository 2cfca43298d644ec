#pragma once
// The diagram options frame of the Preferences dialog's "Diagrams" tab: one row per colour and
// line style the piping and wiring diagrams draw with (project/DiagramOptions.h). A row is a
// caption, a colour swatch that opens the colour chooser when clicked and, for the lines, a
// drop-down of the six line styles. The options change only when the frame's values are taken
// (GetValuesFromControls, on OK of the dialog); until then the swatches and combos hold the
// choice.
//
// The size-up and no-length colours of the piping have no row: they are changed only in the
// settings.

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class IPreferencesFrame;
class TFrm_Preferences;

// A colour swatch: a rounded rectangle filled with its colour; a click on it is told.
class TColorShape : public QWidget {
  Q_OBJECT

public:
  explicit TColorShape(QWidget* pParent = nullptr);
  QColor Brush() const { return v_brush; }
  void SetBrush(const QColor& c);
  QSize sizeHint() const override { return {44, 18}; }

signals:
  void mouseUp();

protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  QColor v_brush = Qt::white;
};

class TFraDiagramOptions : public QWidget {
  Q_OBJECT

public:
  // The rows: left column the devices and the piping, right column the wiring.
  enum ERow {
    ShapeDraw,
    ShapeFill,
    Piping2,
    Piping3,
    PipingOil,
    PipingInlet,
    PipingOutlet,
    PipingDrain,
    WiringF1F2,
    WiringQ1Q2,
    WiredRemCon,
    WirelessRemCon,
    RemSens,
    WiringAC,
    WiringOther,
    RowCount
  };

  // The colour chooser a swatch opens: answers the chosen colour, or an invalid colour when
  // the user cancelled.
  using CTColorChooser = std::function<QColor(QWidget* pOwner, const QColor& initial)>;
  // Registers a chooser (empty: the Qt colour dialog), answering the previous one.
  static CTColorChooser SetColorChooser(CTColorChooser chooser);

  // The items of every style combo, in the order of their stored index.
  static QStringList StyleItems();

  explicit TFraDiagramOptions(QWidget* pParent = nullptr);

  // Fills the rows from the current options: the wiring captions completed with the
  // catalogue's terminal labels, every combo and swatch set, the visible rows of each column
  // stacked without gaps ("Wiring - Other" keeps its place at the foot of the wiring column).
  void SetupFrame();
  // Every colour from its swatch and every line style from its combo, into the options.
  void GetValuesFromControls();

  // A swatch was clicked: the colour chooser opens on its colour; a chosen colour goes into
  // the swatch (not yet into the options).
  void ColorShapeMouseUp(TColorShape* pSender);

  QWidget* Row(ERow nRow) const { return v_rows[nRow].panel; }
  QLabel* Caption(ERow nRow) const { return v_rows[nRow].caption; }
  TColorShape* Swatch(ERow nRow) const { return v_rows[nRow].shape; }
  // nullptr for the rows without a line style (the two device colours).
  QComboBox* StyleCombo(ERow nRow) const { return v_rows[nRow].style; }

private:
  void StackRows();

  struct SRowControls {
    QWidget* panel = nullptr;
    QLabel* caption = nullptr;
    TColorShape* shape = nullptr;
    QComboBox* style = nullptr;
  };
  SRowControls v_rows[RowCount];
  QGridLayout* v_grid = nullptr;
};

// The frame as the Preferences dialog hosts it: the three water rows hidden, set up when the
// dialog loads, its values taken on OK.
std::unique_ptr<IPreferencesFrame> MakeDiagramOptionsFrame(TFrm_Preferences& dlg);
