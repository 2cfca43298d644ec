// A window that reads a project file itself: the check of the windows layer refuses it.
void Open(CTBaseFactory* pFactory, const QString& szName) {
  pFactory->SetDatabaseName(1, szName);
  pFactory->DisconnectDatabase(1);
  pFactory->ConnectDatabase(1);
  CTDbEngine* engine = pFactory->GetDbEngine(1);
}
