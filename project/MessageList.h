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
};

class CTMessageList : public IMessageList {
public:
  struct Item {
    QString text;
    int image = -1;
    CTDbObject* data = nullptr;
  };
  void Clear() override { v_items.clear(); }
  void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData = nullptr) override {
    v_items.push_back({szText, nImageIndex, pData});
  }
  void SetCaption(const QString& szCaption) override { v_caption = szCaption; }
  void FitColumns() override { ++v_fitCount; }

  const std::vector<Item>& Items() const { return v_items; }
  const QString& Caption() const { return v_caption; }
  int FitCount() const { return v_fitCount; }

private:
  std::vector<Item> v_items;
  QString v_caption;
  int v_fitCount = 0;
};
