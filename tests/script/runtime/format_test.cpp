// `Format` and everything that formats (`Selection`, `Message`, `Pause`,
// `Tracemessage`, `Imprime`): each conversion against each kind of value, the
// pieces left when values run out, and every mismatch, `%n` and unknown
// conversion refused with a message, the run abandoned and nothing crashing.
#include <gtest/gtest.h>

#include <string>

#include "script/runtime/script_harness.h"

namespace {

struct Case {
    const char* call;  // the arguments of Format, as written in the script
    const char* printed;
};

TEST(Format, ConversionsAgainstKinds) {
    const Case cases[] = {
        {"\"%d\", 42", "42"},
        {"\"%i|%5d|%-5d|%05d\", 1, 2, 3, 4", "1|    2|3    |00004"},
        {"\"%x %X %o %u\", 255, 255, 8, 7", "ff FF 10 7"},
        {"\"%#x\", Hexa(255)", "0xff"},
        {"\"%c%c\", 79, 75", "OK"},
        {"\"%d\", -9223372036854775807", "-9223372036854775807"},
        {"\"%ld %lld %hd\", 1, 2, 3", "1 2 3"},
        {"\"%f\", 2", "2.000000"},
        {"\"%.2f|%e|%g\", 2.5, 1.5, 0.5", "2.50|1.500000e+00|0.5"},
        {"\"%s\", 42", "42"},
        {"\"%s\", 2.5", "2.500000"},
        {"\"%s\", {1, {2}}", "{1,{2}}"},
        {"\"%-4s|%4s|%.2s\", \"ab\", \"cd\", \"xyz\"", "ab  |  cd|xy"},
        {"\"%z\", \"texte\"", "texte"},
        {"\"%z\", 3", "3"},
        {"\"[%s]\", \"\"", "[]"},
        // Pieces start at every "%"; those beyond the values are copied.
        {"\"%d-%s\", 3, \"X\"", "3-X"},
        {"\"%d %d\", 1", "1 %d"},
        {"\"%d%%\", 5", "5%%"},
        {"\"avant %s après\", \"milieu\"", "avant milieu après"},
        {"\"sans valeur %d\"", "sans valeur %d"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::value(std::string("Format(") + c.call + ")"), c.printed) << c.call;
}

TEST(Format, RefusedConversions) {
    struct Failure {
        const char* call;
        const char* message;
    };
    const Failure cases[] = {
        {"\"%d\", \"A\"", "Format erroné : conversion %d incompatible avec la valeur A"},
        {"\"%x\", 2.5", "Format erroné : conversion %x incompatible avec la valeur 2.500000"},
        {"\"%c\", {1}", "Format erroné : conversion %c incompatible avec la valeur {1}"},
        {"\"%f\", \"1.5\"", "Format erroné : conversion %f incompatible avec la valeur 1.5"},
        {"\"%e\", {}", "Format erroné : conversion %e incompatible avec la valeur {}"},
        {"\"%n\", 1", "Format erroné : conversion %n inconnue"},
        {"\"%hhn\", 1", "Format erroné : conversion %hhn inconnue"},
        {"\"%*d\", 1", "Format erroné : conversion %* inconnue"},
        {"\"%p\", 1", "Format erroné : conversion %p inconnue"},
        {"\"100%\", 1", "Format erroné : conversion % inconnue"},
        {"\"%d-%d\", 1, 2, 3", "Format erroné : 1 spécificateurs de format manquants"},
        {"\"x\", 1, 2", "Format erroné : 2 spécificateurs de format manquants"},
    };
    for (const Failure& c : cases)
        EXPECT_EQ(harness::failure(std::string("x = Format(") + c.call + ")"), c.message) << c.call;
}

// Widths and precisions are bounded: a huge one is refused, not allocated.
TEST(Format, HugeFieldsRefused) {
    EXPECT_EQ(harness::failure("x = Format(\"%999999999d\", 1)"), "Format erroné : conversion %999999999d inconnue");
    EXPECT_EQ(harness::value("Format(\"%300d|\", 1)").size(), 301U);
}

// Every statement that formats checks its conversions the same way.
TEST(Format, StatementsThatFormat) {
    const char* statements[] = {"Selection", "Message", "Pause", "Tracemessage", "Imprime"};
    for (const char* statement : statements) {
        for (const char* call : {"(\"%d\", \"A\")", "(\"%n\", 1)", "(\"%s\", 1, 2)"}) {
            std::string source = std::string(statement) + call + "\nMessage(\"pas ici\")";
            std::string message = harness::failure(source);
            EXPECT_EQ(message.rfind("Format erroné : ", 0), 0U) << source << " -> " << message;
        }
    }
}

}  // namespace
