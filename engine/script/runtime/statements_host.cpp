// Statements that wait or talk to the user and the host: `Wait`, `Pause`,
// `Breakpoint`, `Saisie`, `Saisiefichier`, `Messagebox`, `Message`,
// `Tracemessage` and `Imprime`.
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/cp1252.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "script/front/handlers.h"
#include "script/runtime/format.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavvm.h"
#include "zav_api.h"

namespace {

// The formatted text of a variadic statement: format, values, count on top.
std::string formattedText(const stack* operands, int& m) {
    // The count sits at slot 1 and covers the format and its values, so the format is at slot m +
    // 1. For example, a format with two values gives m = 3 and the format at slot 4. m is handed
    // back so the caller can pop m + 1 operands, the count included.
    m = operandCount(operands);
    return formatOperands(operands, m + 1, 2);
}

// Asks the host (kind 5 or 6) and leaves the answer, at most 256 characters,
// in place of the prompt; a cancelled question answers "".
void ask(ZAVThread& thread, stack* operands, const char* before, const char* after, bool fileName) {
    // The prompt is on top; a null string is shown and logged as an empty one.
    const char* promptText = operand(operands, 1)->get_string();
    std::string prompt = promptText != nullptr ? promptText : "";
    AddLog(before, prompt.c_str());
    std::string answer = fileName ? platform::askFileName(prompt) : platform::askText(prompt);
    // Longer answers are cut to 256 characters before they are stored.
    if (answer.size() > 256) answer.resize(256);
    // The answer replaces the prompt at slot 1, and is logged afterwards, so the log shows the
    // stored text.
    yieldText(thread, operands, 1, answer);
    AddLog(after, answer.c_str());
}

}  // namespace

void zavh::wait(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    int m = operandCount(operands);
    // Each value is read through operand() without being used, which waits for any pending result
    // before the count and values are popped.
    for (int slot = 2; slot <= m + 1; ++slot) operand(operands, slot);
    yieldNothing(operands, m + 1);
}

void zavh::pause(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    int m = 0;
    std::string text = formattedText(operands, m);
    AddLog("[Pause] %s", text.c_str());
    // The text is logged before the stop flag is raised.
    user_want_stop = true;
    yieldNothing(operands, m + 1);
}

void zavh::breakpoint(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    // The condition is on top and the text below it. Only a non-zero condition logs and stops, but
    // both operands are popped either way.
    if (operand(operands, 1)->get_long() != 0) {
        const char* text = operand(operands, 2)->get_string();
        AddLog("[Breakpoint] %s", text != nullptr ? text : "");
        user_want_stop = true;
    }
    yieldNothing(operands, 2);
}

void zavh::saisie(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    ask(thread, operands, "[Saisie?] %s", "[Saisie!] %s", false);
}

void zavh::saisiefichier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    ask(thread, operands, "[Saisiefichier?] %s", "[Saisiefichier!] %s", true);
}

void zavh::messagebox(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    const char* text = operand(operands, 1)->get_string();
    // Only the text varies: the title, icon and single OK button are fixed.
    platform::messageBox(text != nullptr ? text : "", "Message ZAV", ZAV_ICON_INFO, ZAV_BOX_OK);
    yieldNothing(operands, 1);
}

void zavh::message(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int m = 0;
    std::string text = formattedText(operands, m);
    {
        // The lock is held only around the write, so formatting runs outside it and lines from
        // several threads do not interleave.
        std::lock_guard lock(thread.vm().messageLock());
        AddLogSimple(text);
    }
    yieldNothing(operands, m + 1);
}

void zavh::message1(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // The one-operand form has no count: the text at slot 1 is the format and the only operand
    // popped.
    std::string text = formatOperands(operands, 1, 1);
    {
        std::lock_guard lock(thread.vm().messageLock());
        AddLogSimple(text);
    }
    yieldNothing(operands, 1);
}

void zavh::tracemessage(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int m = 0;
    std::string text = formattedText(operands, m);
    {
        std::lock_guard lock(thread.vm().messageLock());
        platform::sendTrace(text);
    }
    yieldNothing(operands, m + 1);
}

void zavh::imprime(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    int m = 0;
    // Standard output is UTF-8 on this system: the CP1252 text is converted there.
    std::string text = platform::cp1252ToUtf8(formattedText(operands, m));
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushing makes each line appear at once, even when standard output is buffered.
    std::fflush(stdout);
    yieldNothing(operands, m + 1);
}
