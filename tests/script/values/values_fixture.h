// Shared by the value tests: a private heap per test, the engine's log lines
// recorded, and a check that a call ends the run with a given message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "script/values/private_heap.h"
#include "support/test_support.h"

namespace values_test {

// Engine texts are CP1252; the tests write them in UTF-8.
inline std::string cp1252(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC3 && i + 1 < utf8.size()) {
            out += char(static_cast<unsigned char>(utf8[++i]) + 0x40);
        } else if (c == 0xC2 && i + 1 < utf8.size()) {
            out += utf8[++i];
        } else {
            out += char(c);
        }
    }
    return out;
}

class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override { MsgCallBack = recorder.install(); }
    void TearDown() override { MsgCallBack = nullptr; }

    const std::vector<std::string>& logs() const { return recorder.logs; }
    std::string lastLog() const { return recorder.logs.empty() ? std::string() : recorder.logs.back(); }

    // Runs `call`, which must end the run through `fin` with `message` (UTF-8).
    template <class F>
    void expectFin(F&& call, std::string_view message) {
        recorder.clear();
        EXPECT_THROW(call(), FatalError);
        EXPECT_EQ(lastLog(), cp1252(message));
    }

    test::Recorder recorder;
    PrivateHeap heap{1024, 0, nullptr};
};

}  // namespace values_test
