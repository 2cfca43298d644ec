#pragma once
// The few controls of a dialog that the model fills itself: a combo box, a label, a button.
// The dialogs implement them over their widgets; the CT... classes keep the state in memory for
// the model's own use and the tests. Positions and widths are in the dialog's pixels.

#include <QColor>
#include <QString>
#include <QVariant>
#include <vector>

class IComboControl {
public:
  virtual ~IComboControl() = default;
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void Clear() = 0;
  virtual void AddItem(const QString& szText, const QVariant& data) = 0;
  virtual int Count() const = 0;
  virtual QString ItemText(int nIx) const = 0;
  virtual QVariant ItemData(int nIx) const = 0;
  // -1: no item selected.
  virtual int SelectedIndex() const = 0;
  virtual void SetSelectedIndex(int nIx) = 0;
  virtual void SetEnabled(bool b) = 0;
  virtual void SetVisible(bool b) = 0;
  virtual int Left() const = 0;
};

class ILabelControl {
public:
  virtual ~ILabelControl() = default;
  virtual void SetText(const QString& szText) = 0;
  virtual void SetColor(const QColor& clr) = 0;
  virtual void SetLeft(int nLeft) = 0;
  // The width the label takes with its present text.
  virtual int Width() const = 0;
};

class IButtonControl {
public:
  virtual ~IButtonControl() = default;
  virtual void SetVisible(bool b) = 0;
};

class CTComboControl : public IComboControl {
public:
  struct Item {
    QString text;
    QVariant data;
  };
  void BeginUpdate() override { ++v_updateDepth; }
  void EndUpdate() override {
    if (v_updateDepth > 0) --v_updateDepth;
  }
  void Clear() override {
    v_items.clear();
    v_selected = -1;
  }
  void AddItem(const QString& szText, const QVariant& data) override {
    v_items.push_back({szText, data});
  }
  int Count() const override { return static_cast<int>(v_items.size()); }
  QString ItemText(int nIx) const override { return Valid(nIx) ? At(nIx).text : QString(); }
  QVariant ItemData(int nIx) const override { return Valid(nIx) ? At(nIx).data : QVariant(); }
  int SelectedIndex() const override { return v_selected; }
  void SetSelectedIndex(int nIx) override { v_selected = Valid(nIx) ? nIx : -1; }
  void SetEnabled(bool b) override { v_enabled = b; }
  void SetVisible(bool b) override { v_visible = b; }
  int Left() const override { return v_left; }

  bool IsEnabled() const { return v_enabled; }
  bool IsVisible() const { return v_visible; }
  int UpdateDepth() const { return v_updateDepth; }
  void SetLeft(int n) { v_left = n; }

private:
  bool Valid(int nIx) const { return nIx >= 0 && nIx < Count(); }
  const Item& At(int nIx) const { return v_items[static_cast<std::size_t>(nIx)]; }
  std::vector<Item> v_items;
  int v_selected = -1;
  bool v_enabled = true;
  bool v_visible = true;
  int v_left = 0;
  int v_updateDepth = 0;
};

// A label whose width is a fixed number of pixels per character.
class CTLabelControl : public ILabelControl {
public:
  void SetText(const QString& szText) override { v_text = szText; }
  void SetColor(const QColor& clr) override { v_color = clr; }
  void SetLeft(int nLeft) override { v_left = nLeft; }
  int Width() const override { return static_cast<int>(v_text.size()) * kCharWidth; }

  static constexpr int kCharWidth = 6;
  const QString& Text() const { return v_text; }
  const QColor& Color() const { return v_color; }
  int Left() const { return v_left; }

private:
  QString v_text;
  QColor v_color;
  int v_left = 0;
};

class CTButtonControl : public IButtonControl {
public:
  void SetVisible(bool b) override { v_visible = b; }
  bool IsVisible() const { return v_visible; }

private:
  bool v_visible = true;
};
