// Selection of an outdoor system's models.

#include "project/MessageList.h"
#include "project/OutPlacement.h"

void Cls_DuvOutPlacement::CalculateOutdoorDevice(ObjectList* pAllOutModels,
                                                 IMessageList* pLvwPipErrors, bool bVerbose) {
  (void)pAllOutModels;
  (void)pLvwPipErrors;
  (void)bVerbose;
}

void Cls_DuvOutPlacement::ListCalculationDetails(ObjectList* pAllOutModels, CTDbObject* pSelRef,
                                                 IMessageList* pLvwDetails) {
  (void)pAllOutModels;
  (void)pSelRef;
  (void)pLvwDetails;
}
