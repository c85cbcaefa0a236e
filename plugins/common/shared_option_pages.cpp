/*
 * Defines the shared definitions page, whose one edit field reads and writes "-D" switches.
 */
#include "plugins/common/shared_option_pages.h"

const OptionPageTable kCCDefinitionsPage = {
    "CCDefinitions",
    {{MemberKind::kEdit, 1059}},
    {{ParseOp::kEmptyText, 0}, {ParseOp::kAppendComma, 0, "-D"}},
    {{BuildOp::kPieces, 0, "-D", 0, ",;\r\n"}},
};
