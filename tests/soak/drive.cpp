/*
 * Finds widgets by their visible text, sends them input through QTest and reads process figures
 * from /proc. Actions reach the running event loop as queued calls, so they also run inside a loop
 * started by an earlier action. A chain keeps its position in shared state owned by its queued
 * calls, and a waiting step signals through one file-wide flag that the chain runner reads as soon
 * as the step returns.
 */
#include "drive.h"

#include "app/window/sweep_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

namespace drive {

QWidget* TopLevel(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

QAbstractButton* Button(QWidget* window, const QString& caption)
{
    if (window == nullptr)
        return nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void Key(QWidget* fallback, bool press, int key, bool alt, bool autoRepeat)
{
    // Focus is looked up when the event is sent, so steps built earlier follow a focus that has
    // moved since.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : fallback;
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
    const QString text = key == Qt::Key_Alt ? QString() : QString(QChar(key)).toLower();
    QTest::simulateEvent(target, press, key, modifiers, text, autoRepeat);
}

// With repeats = 3 this gives 10 steps: Alt down, key down, three up/down pairs, key up, Alt up.
std::vector<std::function<void()>> HeldAltKey(QWidget* fallback, int key, int repeats)
{
    std::vector<std::function<void()>> steps;
    steps.emplace_back([=] { Key(fallback, true, Qt::Key_Alt, false, false); });
    steps.emplace_back([=] { Key(fallback, true, key, true, false); });
    for (int i = 0; i < repeats; ++i) {
        steps.emplace_back([=] { Key(fallback, false, key, true, true); });
        steps.emplace_back([=] { Key(fallback, true, key, true, true); });
    }
    steps.emplace_back([=] { Key(fallback, false, key, true, false); });
    steps.emplace_back([=] { Key(fallback, false, Qt::Key_Alt, true, false); });
    return steps;
}

void Post(std::function<void()> action)
{
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

namespace {
// Set by a WaitUntil step that is not ready yet: the chain repeats that step.
bool holdChain = false;

struct Chain {
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;  // the step due; a queued call for any other is stale
};

void RunChainStep(const std::shared_ptr<Chain>& chain, std::size_t i)
{
    if (i != chain->next || i >= chain->steps.size())
        return;
    // Moved on before the step runs, because a step with its own event loop lets the following
    // steps run before it returns.
    chain->next = i + 1;
    if (i + 1 < chain->steps.size())
        Post([chain, i] { RunChainStep(chain, i + 1); });
    // Cleared before and after each step, so a hold asked for inside a nested loop is not taken
    // for one by the outer step.
    holdChain = false;
    chain->steps[i]();
    if (holdChain) {
        holdChain = false;
        // Step i + 1 is already queued; setting next back to i makes that call return at once, and
        // the repeat queued behind it goes on.
        chain->next = i;
        Post([chain, i] { RunChainStep(chain, i); });
    }
}
}  // namespace

std::function<void()> WaitUntil(std::function<bool()> ready)
{
    return [ready = std::move(ready)] { holdChain = !ready(); };
}

void PostChain(std::vector<std::function<void()>> steps)
{
    auto chain = std::make_shared<Chain>(Chain{std::move(steps), 0});
    Post([chain] { RunChainStep(chain, 0); });
}

std::int64_t SweepsOfThisRun()
{
    return SweepCount;
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The fields count pages: 2500 resident pages of 4096 bytes give 10240000. An unreadable file
    // leaves 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t ResidentBytesOf(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        // Drops the rest of the line, so that only the first word of each line is compared as a
        // key.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

std::uint64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Kept out of line so that the address belongs to a frame of its own below the caller's.
__attribute__((noinline)) std::uintptr_t StackMark()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace drive
