// Round trips of every message kind: the engine's writers send a record through
// the callback and the host library's readers take it apart, answers included.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/message_box.h"
#include "zav_host.h"

namespace {

// Installs a host callback for the life of the object.
class Host {
public:
    // The constructor stores the handler in the static member before installing the callback. The
    // callback is a lambda with no captures, so it can be assigned to MsgCallBack and reach the
    // handler only through that static. Because the static is shared, only one Host can be live at
    // a time: a second one would replace the first one's handler.
    explicit Host(std::function<void(ZavMessage&)> handler) {
        handler_ = std::move(handler);
        MsgCallBack = [](ZavMessage* m) { handler_(*m); };
    }
    // The callback is cleared before the handler is emptied, so the engine is never left calling
    // into an empty std::function.
    ~Host() {
        MsgCallBack = nullptr;
        handler_ = nullptr;
    }

private:
    // There is one copy for the whole program. The forwarding lambda reads it without capturing
    // anything.
    static inline std::function<void(ZavMessage&)> handler_;
};

TEST(HostMessages, TextKindsReadUpToTheZeroWithinTheStatedLength) {
    // The rest of the 1024 bytes is zero-filled by the array initialiser. The reader therefore has
    // to stop at the first zero, not at the stated length.
    char buffer[1024] = "une ligne";  // the facade's AddLog states the whole buffer
    // The first five bytes of this string hold no zero. The "cut by its length" case therefore
    // passes only if the reader honours the view's length.
    const std::string unterminated = "CHIENNE";
    struct Case {
        const char* name;
        std::function<void()> send;
        std::uint32_t kind;
        std::string expected;
    } cases[] = {
        {"selection line", [] { platform::sendSelectionLine("CHIEN"); }, ZAV_MSG_SEL_LINE, "CHIEN"},
        {"selection line cut by its length",
         [&] { platform::sendSelectionLine(std::string_view(unterminated).substr(0, 5)); }, ZAV_MSG_SEL_LINE, "CHIEN"},
        {"log line in a larger buffer", [&] { platform::sendLogText(std::string_view(buffer, sizeof buffer)); },
         ZAV_MSG_LOG, "une ligne"},
        {"log line through AddLog", [] { AddLog("%d mots", 12); }, ZAV_MSG_LOG, "12 mots"},
        {"empty log line", [] { AddLogSimple(""); }, ZAV_MSG_LOG, ""},
        {"trace line", [] { platform::sendTrace("x = 3"); }, ZAV_MSG_TRACE, "x = 3"},
    };
    // A fresh Host is made for each case. The previous case's destructor uninstalls its handler
    // before the next one is installed.
    for (const Case& c : cases) {
        std::vector<std::pair<std::uint32_t, std::string>> got;
        Host host([&](ZavMessage& m) {
            got.emplace_back(m.kind, std::string(zavhost::messageText(m)));
            zavhost::acknowledge(m);
        });
        c.send();
        // ASSERT ends the case on a wrong count, so got[0] is never read from an empty vector.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].first, c.kind) << c.name;
        EXPECT_EQ(got[0].second, c.expected) << c.name;
    }
}

TEST(HostMessages, SelectionClearCarriesNothingButItsKind) {
    std::vector<std::uint32_t> kinds;
    // The handler records only the kind: it reads no text and sends no acknowledgement.
    Host host([&](ZavMessage& m) { kinds.push_back(m.kind); });
    platform::sendSelectionClear();
    EXPECT_EQ(kinds, std::vector<std::uint32_t>{ZAV_MSG_SEL_CLEAR});
}

TEST(HostMessages, ResultTextAndWordFormatsLocateTheWords) {
    // "CHAT" takes offsets 0..3, '\r' is at 4, and "CHIEN" takes 5..9. The buffer is one byte
    // longer than the capacity stated at the send.
    char text[2 * 99 + 1] = "CHAT\rCHIEN\r";
    std::vector<std::string> words, formatted;
    std::vector<zavhost::WordFormat> formats;
    std::int32_t capacity = -1;
    std::string last;
    Host host([&](ZavMessage& m) {
        if (m.kind == ZAV_MSG_RESULT_TEXT) {
            zavhost::ResultText r = zavhost::resultText(m);
            capacity = r.capacity;
            // The latest text is kept because each format message that follows is resolved against
            // it. The result text must therefore arrive before its formats.
            last = r.text;
            for (std::string_view w : zavhost::resultWords(r.text)) words.emplace_back(w);
        } else if (m.kind == ZAV_MSG_RESULT_FORMAT) {
            formats.push_back(zavhost::wordFormat(m));
            // value_or("?") turns a format that names no word into a visible mismatch.
            formatted.emplace_back(zavhost::formattedWord(last, formats.back()).value_or("?"));
        }
    });
    platform::sendResultText(text, 2 * 99);
    // The arguments are start, length, dicNum and flag, the order of the WordFormat initialiser
    // used below. (5, 5) covers offsets 5..9 and so names "CHIEN".
    platform::sendWordFormat(5, 5, 2, 1);
    platform::sendWordFormat(0, 4, 1, 0);
    // The capacity is the stated 198, not the 199 bytes of the array.
    EXPECT_EQ(capacity, 2 * 99);
    EXPECT_EQ(words, (std::vector<std::string>{"CHAT", "CHIEN"}));
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].dicNum, 2);
    EXPECT_EQ(formats[0].flag, 1);
    EXPECT_EQ(formats[1].dicNum, 1);
    EXPECT_EQ(formats[1].flag, 0);
    EXPECT_EQ(formatted, (std::vector<std::string>{"CHIEN", "CHAT"}));
}

// A text with no zero byte is read no further than its buffer; a format that
// points outside the text names no word.
TEST(HostMessages, ReadersStayWithinTheStatedBounds) {
    // Eight 'A's and no zero byte anywhere in the buffer.
    char full[8];
    std::fill(std::begin(full), std::end(full), 'A');
    std::string read;
    Host host([&](ZavMessage& m) { read = zavhost::resultText(m).text; });
    platform::sendResultText(full, sizeof full);
    EXPECT_EQ(read, std::string(sizeof full, 'A'));
    // The same buffer stated as 3 bytes reads "AAA": the stated length bounds the read.
    platform::sendResultText(full, 3);
    EXPECT_EQ(read, "AAA");

    struct Case {
        std::int32_t start, length;
    } outside[] = {{-1, 2}, {0, -1}, {3, 2}, {5, 0}, {2, 0x7fffffff}};
    for (const Case& c : outside)
        EXPECT_FALSE(zavhost::formattedWord("ABCD", {c.start, c.length, 0, 0})) << c.start << "+" << c.length;
    // An end exactly at the text's size is allowed and gives an empty word rather than no word.
    EXPECT_EQ(zavhost::formattedWord("ABCD", {4, 0, 0, 0}), "");
    EXPECT_TRUE(zavhost::resultWords("").empty());
    // Words are ended by '\r'. So "A\r\rB" gives "A" and an empty word, while the trailing "B"
    // with no terminator is not returned.
    EXPECT_EQ(zavhost::resultWords("A\r\rB"), (std::vector<std::string_view>{"A", ""}));
}

TEST(HostMessages, InputRequestsCarryThePromptAndTakeTheAnswer) {
    struct Case {
        const char* name;
        bool file;
        bool cancel;
        std::string answer;
        std::string expected;
    } cases[] = {
        {"text", false, false, "OUI", "OUI"},
        {"file name", true, false, "/tmp/mots.txt", "/tmp/mots.txt"},
        {"cancelled", false, true, "ignored", ""},
        {"cut at 256 bytes", false, false, std::string(300, 'x'), std::string(256, 'x')},
        {"empty answer", true, false, "", ""},
    };
    for (const Case& c : cases) {
        std::string prompt;
        std::uint32_t kind = 0;
        std::size_t capacity = 0;
        Host host([&](ZavMessage& m) {
            kind = m.kind;
            zavhost::InputRequest r = zavhost::inputRequest(m);
            prompt = r.prompt;
            capacity = r.capacity;
            if (c.cancel)
                zavhost::cancelInput(m);
            else
                zavhost::answerInput(m, c.answer);
        });
        // The ask call returns what the handler answered during the callback, so the answer is set
        // before the call returns. The 300-byte answer comes back cut to the stated capacity of
        // 256.
        std::string got = c.file ? platform::askFileName("Fichier ?") : platform::askText("Votre choix ?");
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(kind, c.file ? ZAV_MSG_ASK_FILE : ZAV_MSG_ASK_TEXT) << c.name;
        EXPECT_EQ(prompt, c.file ? "Fichier ?" : "Votre choix ?") << c.name;
        EXPECT_EQ(capacity, 256u) << c.name;
    }
}

TEST(HostMessages, InputWithoutAHostIsEmpty) {
    // The callback is cleared directly, with no Host, so the ask finds no host at all.
    MsgCallBack = nullptr;
    EXPECT_EQ(platform::askText("Votre choix ?"), "");
}

TEST(HostMessages, EndMessagesCarryTheirNumbers) {
    struct Case {
        std::int32_t code;
        bool paused;
    } runs[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : runs) {
        // The end messages are built and read without any callback.
        ZavMessage m = platform::makeRunEnd(c.code, c.paused);
        EXPECT_EQ(m.kind, ZAV_MSG_RUN_END);
        EXPECT_EQ(zavhost::runEnd(m).code, c.code);
        EXPECT_EQ(zavhost::runEnd(m).paused, c.paused);
        // The rewrite changes only the code. The pause flag read through the host library stays as
        // it was built.
        platform::setRunEndCode(m, 7);  // the facade rewrites the code, the pause stays
        EXPECT_EQ(platform::runEndCode(m), 7);
        EXPECT_EQ(zavhost::runEnd(m).paused, c.paused);
    }
    // 0x7fffffff checks that the largest int32 count survives the round trip.
    for (std::int32_t count : {0, 1, 2000, 0x7fffffff}) {
        ZavMessage m = platform::makeAnagramEnd(count);
        EXPECT_EQ(m.kind, ZAV_MSG_ANAG_END);
        EXPECT_EQ(zavhost::anagramEnd(m), count);
    }
}

TEST(HostMessages, MessageBoxAnswersComeBackToTheEngine) {
    struct Case {
        const char* name;
        std::int32_t buttons;
        std::int32_t hostAnswer;
        int expected;
    } cases[] = {
        {"OK", ZAV_BOX_OK, ZAV_ANSWER_OK, ZAV_ANSWER_OK},
        {"Cancel", ZAV_BOX_YESNOCANCEL, ZAV_ANSWER_CANCEL, ZAV_ANSWER_CANCEL},
        {"No", ZAV_BOX_YESNOCANCEL, ZAV_ANSWER_NO, ZAV_ANSWER_NO},
        {"declined question takes No", ZAV_BOX_YESNOCANCEL, -1, ZAV_ANSWER_NO},
        {"declined information takes OK", ZAV_BOX_OK, -1, ZAV_ANSWER_OK},
        {"answer out of range counts as OK", ZAV_BOX_YESNOCANCEL, 9, ZAV_ANSWER_OK},
    };
    for (const Case& c : cases) {
        // seen starts zeroed and is filled by the callback during messageBox.
        zavhost::MessageBox seen{};
        std::string text, title;
        Host host([&](ZavMessage& m) {
            seen = zavhost::messageBox(m);
            text = seen.text;
            title = seen.title;
            zavhost::answerMessageBox(m, c.hostAnswer);
        });
        // The returned value is the host's answer when it is in range. A negative answer falls
        // back to No for a Yes/No/Cancel box and to OK for an OK box, and 9 counts as OK.
        EXPECT_EQ(platform::messageBox("Remplacer ?", "Question", ZAV_ICON_QUESTION, c.buttons), c.expected) << c.name;
        EXPECT_EQ(text, "Remplacer ?") << c.name;
        EXPECT_EQ(title, "Question") << c.name;
        EXPECT_EQ(seen.icon, ZAV_ICON_QUESTION) << c.name;
        EXPECT_EQ(seen.buttons, c.buttons) << c.name;
    }
}

}  // namespace
