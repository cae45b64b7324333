// Program entry: the application object creates the main window (start-up
// runs there) and dispatches messages until the window is closed.

#include "app/form1.h"

int main()
{
    TApplication application;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(exception);
    } catch (const std::exception& exception) {
        Application->ShowException(Exception(exception.what()));
    }
    return 0;
}
