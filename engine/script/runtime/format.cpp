// Formatting for `Format`, `Message`, `Pause`, `Tracemessage`, `Imprime` and
// `Selection`, and the selection list (`Selection`: one line to the host's
// results pane and to the result set).
#include "script/runtime/format.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "dico/result_set.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "script/front/handlers.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavvm.h"

namespace {

// Widths and precisions beyond this are refused rather than allocated.
constexpr long kLongestField = 100000;

// One conversion as written: "%", flags, width, precision, the conversion
// letter; length modifiers are dropped (the value's own size is used).
struct Conversion {
    std::string head = "%";  // "%", flags, width and precision: all but the letter
    char letter = 0;
    std::size_t end = 0;  // offset after the letter in the piece
};

bool readNumber(std::string_view piece, std::size_t& at, std::string& head) {
    long value = 0;
    while (at < piece.size() && piece[at] >= '0' && piece[at] <= '9') {
        value = value * 10 + (piece[at] - '0');
        if (value > kLongestField) return false;
        head += piece[at++];
    }
    return true;
}

// Parses the conversion at the start of `piece` ("%z" reads as "%s"); the
// letter stays 0 when the conversion is incomplete or too wide.
Conversion parse(std::string_view piece) {
    Conversion c;
    std::size_t at = 1;
    if (at < piece.size() && piece[at] == 'z') {
        c.letter = 's';
        c.end = 2;
        return c;
    }
    while (at < piece.size() && std::strchr("-+ #0", piece[at]) != nullptr) c.head += piece[at++];
    if (!readNumber(piece, at, c.head)) return c;
    if (at < piece.size() && piece[at] == '.') {
        c.head += piece[at++];
        if (!readNumber(piece, at, c.head)) return c;
    }
    while (at < piece.size() && std::strchr("hlLqjzt", piece[at]) != nullptr) ++at;
    if (at < piece.size()) {
        c.letter = piece[at];
        c.end = at + 1;
    }
    return c;
}

std::string shown(const token* value) {
    const char* text = value->get_string();
    return text != nullptr ? text : "";
}

template <class Value>
std::string printf1(const std::string& format, Value value) {
    int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0) fin("Format : erreur fatale %s", format.c_str());
    std::string out(std::size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(std::size_t(n));
    return out;
}

// One piece with its value: the conversion checked against the value's kind.
std::string formatPiece(std::string_view piece, const token* value) {
    Conversion c = parse(piece);
    std::string_view rest = piece.substr(c.end);
    // An incomplete or too wide conversion is named by the whole piece.
    std::string written(piece.substr(0, c.letter != 0 ? c.end : piece.size()));
    token::Kind kind = value->kind();
    bool integer = kind == token::Kind::integer;
    bool number = integer || kind == token::Kind::real;
    if (c.letter == 0 || std::strchr("diuxXocfFeEgGaAs", c.letter) == nullptr)
        fin("Format erroné : conversion %s inconnue", written.c_str());
    if (std::strchr("diuxXoc", c.letter) != nullptr && !integer)
        fin("Format erroné : conversion %s incompatible avec la valeur %s", written.c_str(), shown(value).c_str());
    if (std::strchr("fFeEgGaA", c.letter) != nullptr && !number)
        fin("Format erroné : conversion %s incompatible avec la valeur %s", written.c_str(), shown(value).c_str());
    std::string out;
    if (c.letter == 's')
        out = printf1(c.head + 's', shown(value).c_str());
    else if (c.letter == 'c')
        out = printf1(c.head + 'c', int(static_cast<unsigned char>(value->get_long())));
    else if (std::strchr("diuxXo", c.letter) != nullptr)
        out = printf1(c.head + "ll" + c.letter, static_cast<long long>(value->get_long()));
    else
        out = printf1(c.head + c.letter, value->get_double());
    out += rest;
    return out;
}

}  // namespace

std::string formatOperands(const stack* operands, int first, int last) {
    const char* formatText = operand(operands, first)->get_string();
    std::string_view format = formatText != nullptr ? formatText : "";
    if (first == last) return std::string(format);
    int next = first - 1;
    std::string out;
    std::size_t at = 0;
    while (at < format.size()) {
        std::size_t end = format.find('%', at + 1);
        if (end == std::string_view::npos) end = format.size();
        std::string_view piece = format.substr(at, end - at);
        if (piece[0] == '%' && next >= last)
            out += formatPiece(piece, operand(operands, next--));
        else
            out += piece;
        at = end;
    }
    if (next >= last) fin("Format erroné : %d spécificateurs de format manquants", next - last + 1);
    return out;
}

// Operands: the format, the values, their count (the format included).
void zavh::format(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int m = operandCount(operands);
    std::string text = formatOperands(operands, m + 1, 2);
    yieldText(thread, operands, m + 1, text);
}

namespace {

// One line of the selection: to the host's pane and to the result set; a full
// set starts over on the next line, or stops the run with `selAbort`.
void select(ZAVThread& thread, const std::string& line) {
    std::lock_guard lock(thread.vm().messageLock());
    ResultSet* results = thread.vm().results();
    if (thread.selectionOverflow) {
        platform::sendSelectionClear();
        if (results != nullptr) results->Clear();
        thread.selectionOverflow = false;
    }
    platform::sendSelectionLine(line);
    if (results != nullptr && results->AddWord(line) != 0) {
        thread.selectionOverflow = true;
        if (stopSelFull.load()) {
            AddLogSimple("Interruption automatique, liste de SELECTION pleine");
            user_want_stop = true;
        }
    }
}

}  // namespace

void zavh::selection(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int m = operandCount(operands);
    select(thread, formatOperands(operands, m + 1, 2));
    yieldNothing(operands, m + 1);
}

void zavh::selection1(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    select(thread, formatOperands(operands, 1, 1));
    yieldNothing(operands, 1);
}
