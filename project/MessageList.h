#pragma once
// A list of messages as the system calculation fills it: the piping errors of the outdoor
// dialog, the calculation details of a piping node. The dialogs implement it over their list
// views; CTMessageList keeps the items in memory for the model's own use, the tools and the
// tests. Image indexes are those of the main window's image list (3: error, 10: information,
// -1: none).

#include <QString>
#include <vector>

class CTDbObject;

class IMessageList {
public:
  virtual ~IMessageList() = default;
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void Clear() = 0;
  virtual void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData = nullptr) = 0;
  // The caption of the first column.
  virtual void SetCaption(const QString& szCaption) { (void)szCaption; }
  // Fits the column widths to the items.
  virtual void FitColumns() {}
  // The items and the selection, for finding and showing an item.
  virtual int ItemCount() const { return 0; }
  virtual CTDbObject* ItemData(int nIx) const {
    (void)nIx;
    return nullptr;
  }
  virtual void ClearSelection() {}
  // Selects and focuses the item and scrolls it fully into view.
  virtual void SelectItem(int nIx) { (void)nIx; }
};

class CTMessageList : public IMessageList {
public:
  struct Item {
    QString text;
    int image = -1;
    CTDbObject* data = nullptr;
  };
  void Clear() override {
    v_items.clear();
    v_selected = -1;
  }
  void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData = nullptr) override {
    v_items.push_back({szText, nImageIndex, pData});
  }
  void SetCaption(const QString& szCaption) override { v_caption = szCaption; }
  void FitColumns() override { ++v_fitCount; }
  int ItemCount() const override { return static_cast<int>(v_items.size()); }
  CTDbObject* ItemData(int nIx) const override {
    return nIx >= 0 && nIx < ItemCount() ? v_items[static_cast<std::size_t>(nIx)].data : nullptr;
  }
  void ClearSelection() override { v_selected = -1; }
  void SelectItem(int nIx) override { v_selected = nIx; }
  // The selected (and focused) item; -1 when none.
  int SelectedIndex() const { return v_selected; }

  const std::vector<Item>& Items() const { return v_items; }
  const QString& Caption() const { return v_caption; }
  int FitCount() const { return v_fitCount; }

private:
  std::vector<Item> v_items;
  QString v_caption;
  int v_fitCount = 0;
  int v_selected = -1;
};
