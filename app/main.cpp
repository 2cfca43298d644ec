// Start-up of Tamber: the unit initializations, the application and its title, then the
// main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tamber");
  QApplication::setApplicationDisplayName("Tamber");
  QMainWindow window;
  window.setWindowTitle("Tamber");
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
