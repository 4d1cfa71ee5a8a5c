// The one-byte code space shared by lexical classes (0..56) and instruction
// kinds (57..86): one list, expanded into the enumeration and the name table
// that token dumps, instruction dumps and traces print.
#pragma once

#include <cstdint>

// X(code, enumerator, printed name). Codes the compiler never produces keep a
// name of the form "cNN" so that every byte up to 86 prints as something.
#define ZAV_LX_CODES(X)      \
    X(0, LX_NUL, "nul")      \
    X(1, LX_IDE, "ide")      \
    X(2, LX_OPR, "opr")      \
    X(3, LX_OPN, "opn")      \
    X(4, LX_CLS, "cls")      \
    X(5, LX_INT, "int")      \
    X(6, LX_STR, "str")      \
    X(7, LX_FLO, "flo")      \
    X(8, LX_HEX, "hex")      \
    X(9, LX_FCT, "fct")      \
    X(10, LX_EOL, "eol")     \
    X(11, LX_EOF, "eof")     \
    X(12, LX_IF, " if")      \
    X(13, LX_ELS, "els")     \
    X(14, LX_EIF, "eif")     \
    X(15, LX_PAO, "pao")     \
    X(16, LX_PAF, "paf")     \
    X(17, LX_CRO, "cro")     \
    X(18, LX_CRF, "crf")     \
    X(19, LX_VIR, "vir")     \
    X(20, LX_DEF, "def")     \
    X(21, LX_RET, "ret")     \
    X(22, LX_EGAL, " = ")    \
    X(23, LX_WHI, "whi")     \
    X(24, LX_EWH, "ewh")     \
    X(25, LX_NWH, "nwh")     \
    X(26, LX_BWH, "bwh")     \
    X(27, LX_XST, "xst")     \
    X(28, LX_LDI, "ldi")     \
    X(29, LX_FLD, "fld")     \
    X(30, LX_EXI, "exi")     \
    X(31, LX_SLD, "sld")     \
    X(32, LX_ALD, "ald")     \
    X(33, LX_LDX, "ldx")     \
    X(34, LX_PVI, "pvi")     \
    X(35, LX_FOR, "for")     \
    X(36, LX_EFR, "efr")     \
    X(37, LX_BFR, "bfr")     \
    X(38, LX_NFR, "nfr")     \
    X(39, LX_SLF, "slf")     \
    X(40, LX_ALF, "alf")     \
    X(41, LX_LFI, "lfi")     \
    X(42, LX_FLF, "flf")     \
    X(43, LX_ACO, "aco")     \
    X(44, LX_ACF, "acf")     \
    X(45, LX_THK, "thk")     \
    X(46, LX_THR, "thr")     \
    X(47, LX_FORL, "forl")   \
    X(48, LX_EFRL, "efrl")   \
    X(49, LX_BFRL, "bfrl")   \
    X(50, LX_NFRL, "nfrl")   \
    X(51, LX_ELIF, "elif")   \
    X(52, LX_LBDA, "lbda")   \
    X(53, LX_DEF1, "def1")   \
    X(54, LX_RET1, "ret1")   \
    X(55, LX_TLBDA, "tlbda") \
    X(56, LX_56, "")         \
    X(57, ZI_CTE, "cte")     \
    X(58, ZI_ARV, "arv")     \
    X(59, ZI_59, "c59")      \
    X(60, ZI_ADV, "adv")     \
    X(61, ZI_61, "c61")      \
    X(62, ZI_OPER, "oper")   \
    X(63, ZI_TKPT, "tkpt")   \
    X(64, ZI_GOTO, "goto")   \
    X(65, ZI_65, "c65")      \
    X(66, ZI_DPSW, "dpsw")   \
    X(67, ZI_67, "c67")      \
    X(68, ZI_68, "c68")      \
    X(69, ZI_ARL, "arl")     \
    X(70, ZI_ADL, "adl")     \
    X(71, ZI_71, "c71")      \
    X(72, ZI_THR, "thr")     \
    X(73, ZI_CLDI, "cldi")   \
    X(74, ZI_CLDP, "cldp")   \
    X(75, ZI_CLFI, "clfi")   \
    X(76, ZI_CTEC, "ctec")   \
    X(77, ZI_ARVC, "arvc")   \
    X(78, ZI_ARLC, "arlc")   \
    X(79, ZI_ADVC, "advc")   \
    X(80, ZI_ADLC, "adlc")   \
    X(81, ZI_LST, "lst")     \
    X(82, ZI_CLST, "clst")   \
    X(83, ZI_FTER, "fter")   \
    X(84, ZI_84, "c84")      \
    X(85, ZI_85, "c85")      \
    X(86, ZI_86, "c86")

enum LXcode : std::uint8_t {
#define ZAV_LX_ENUM(code, id, name) id = code,
    ZAV_LX_CODES(ZAV_LX_ENUM)
#undef ZAV_LX_ENUM
};

inline constexpr int LX_LAST_CODE = 86;

// Name of a code; "ERR" above 86.
const char* getLXTlib(std::uint8_t code);
