// Material-list lines and their price look-up.

#include "project/MaterialLines.h"

#include <QLocale>

#include "base/BaseMsg.h"
#include "catalog/PipeDiameter.h"
#include "db/DbObject.h"
#include "project/PriceLookup.h"
#include "project/Project.h"

namespace {

constexpr int kDiameterTable = 103;

// The shortest decimal text of a value with the program's decimal separator.
QString FloatToStr(double nValue) {
  QString sz = QString::number(nValue, 'g', QLocale::FloatingPointShortest);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

bool SameObject(const CTDbObject* a, const CTDbObject* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->TableIndex() == b->TableIndex() && a->GetID() == b->GetID() && a->GetID() > 0;
}

}  // namespace

CTModelAndQty::CTModelAndQty(CTDbObject* pModel, bool bMustFree, double nQty)
    : v_qty(nQty), v_model(pModel), v_mustFreeModels(bMustFree) {}

CTModelAndQty::~CTModelAndQty() {
  if (v_mustFreeModels) {
    delete v_model;
    delete v_auxObj;
  }
}

void CTModelAndQty::SetPrice(CTDbObject* pPrice) {
  v_price = pPrice;
  v_hasPrice = pPrice != nullptr;
}

CTDbObject* CTModelAndQty::GetPrice() {
  if (!v_hasPrice) return nullptr;
  if (v_price) return v_price;
  CTDbObject* found = nullptr;
  if (auto* pipe = dynamic_cast<Cls_PipeDefinition*>(v_model);
      pipe && pipe->GetType() == Cls_PipeDefinition::kTypePipe)
    found = SearchPrice(kDiameterTable, 0, FloatToStr(pipe->GetSize1()), true);
  else if (v_model)
    found = SearchPrice(v_model, false);
  if (found)
    v_price = found;
  else
    v_hasPrice = false;
  return found;
}

bool CTModelAndQty::MAndQNameLT(CTObject* a, CTObject* b) {
  const auto* la = static_cast<CTModelAndQty*>(a);
  const auto* lb = static_cast<CTModelAndQty*>(b);
  const QString na = la->v_model ? la->v_model->GetName() : QString();
  const QString nb = lb->v_model ? lb->v_model->GetName() : QString();
  return na.compare(nb, Qt::CaseSensitive) < 0;
}

std::unique_ptr<ObjectList> CTModelAndQty::MAndQListFor(int nClsID) {
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* factory =
      CurrentProject ? CurrentProject->GetFactory() : CTDbObject::GetDefaultFactory();
  std::unique_ptr<ObjectList> records = CTDbObject::GetAllRecordsOf(nClsID, false, factory);
  for (CTDbObject* o : records->As<CTDbObject>()) res->Add(new CTModelAndQty(o, true, 0));
  records->Clear();
  res->Sort(&CTModelAndQty::MAndQNameLT);
  return res;
}

CTModelAndQty* AddMaterialLine(ObjectList& pMatList, CTDbObject* pModel, bool bMustFree,
                               double nQty, int nSortOrder, CTDbObject* pAuxObj) {
  for (CTModelAndQty* line : pMatList.As<CTModelAndQty>()) {
    if (line && SameObject(line->v_model, pModel) && SameObject(line->v_auxObj, pAuxObj)) {
      line->v_qty += nQty;
      if (bMustFree && line->v_model != pModel) {
        delete pModel;
        if (pAuxObj != line->v_auxObj) delete pAuxObj;
      }
      return line;
    }
  }
  auto* line = new CTModelAndQty(pModel, bMustFree, nQty);
  line->v_sortOrder = nSortOrder;
  line->v_auxObj = pAuxObj;
  pMatList.Add(line);
  return line;
}
