#include "support/pump_counter.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace test_support {

PumpCounter::PumpCounter() : alive_(std::make_shared<bool>(true))
{
    Schedule();
}

PumpCounter::~PumpCounter()
{
    Stop();
}

void PumpCounter::Schedule()
{
    // The flag outlives the counter: a call still queued after it has gone does nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive = alive_] {
            if (!*alive)
                return;
            ++count_;
            Schedule();  // first: a hook that starts a loop must not stop the counting
            if (hook_)
                hook_(count_);
        },
        Qt::QueuedConnection);
}

}  // namespace test_support
