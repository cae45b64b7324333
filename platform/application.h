#pragma once
// The application object.

#include <exception>
#include <memory>
#include <utility>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/system.h"

// The application object: owns the forms, runs the message loop and shows
// exceptions that escape event handlers.
class TApplication : public TComponent {
public:
    // Makes this the object that Application points to while it lives.
    TApplication();
    ~TApplication() override;

    // Starts the toolkit (on first call).
    void Initialize();

    // Creates a form owned by the application; the first one becomes the main
    // form. ref is set before OnCreate runs. When an exception escapes the main
    // form's OnCreate, it is shown and the application ends instead of running
    // a window whose start-up is incomplete.
    template <class T>
    void CreateForm(T*& ref)
    {
        T* form = CreateOwned<T>();
        ref = form;
        FormCreated(*form);
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until it is closed.
    void Run();
    // Dispatches every pending message, then returns without waiting.
    void ProcessMessages();
    // Ends the message loop once the running handler has returned.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows the exception's message in the standard message box.
    void ShowException(const Exception& exception);

    // Runs an event handler; an exception that escapes it is shown by
    // ShowException and goes no further. False when one escaped.
    template <class F>
    bool Invoke(F&& handler) noexcept
    {
        try {
            std::forward<F>(handler)();
            return true;
        } catch (...) {
            HandleException(std::current_exception());
            return false;
        }
    }

    void HandleException(std::exception_ptr error) noexcept;

private:
    void FormCreated(TForm& form);

    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    bool terminated_ = false;
};

// The application object while one exists (null otherwise).
extern TApplication* Application;
