#pragma once
// Reading an InstantSource to its end: its instants and malformed lines in order.

#include <gtest/gtest.h>

#include <vector>

#include "app/stream/instant_source.h"
#include "stream_events.h"

namespace stream_test {

inline std::vector<Item> ReadSource(stream::InstantSource& source, bool wait = true)
{
    using Step = stream::InstantSource::Step;
    std::vector<Item> items;
    for (;;) {
        switch (source.Next(wait)) {
        case Step::Instants:
            EXPECT_EQ(source.Watched().size(), source.Drawn().size());
            for (std::size_t i = 0; i < source.Watched().size(); ++i)
                items.push_back(Instant(source.Watched()[i], source.Drawn()[i]));
            break;
        case Step::Malformed:
            items.push_back(Bad(source.Line(), source.Problem()));
            break;
        case Step::Quiet:
            break;  // a regular file or a pipe whose writer has gone: more comes at once
        case Step::End:
            return items;
        case Step::Failed:
            ADD_FAILURE() << source.ReadError();
            return items;
        }
    }
}

}  // namespace stream_test
