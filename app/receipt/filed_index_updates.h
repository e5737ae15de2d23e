#pragma once
// After a filing or an undo, the index of filed receipts learns the change on disk.

#include "archive/archive_index.h"
#include "filing/filing_service.h"

#include <memory>

namespace quillory::screen {

// The index takes the filed file (started, not awaited; failures are logged). No index: nothing.
void indexFiled(const std::shared_ptr<archive::ArchiveIndex>& archive,
                const filing::FiledReceipt& filed);
// The filed file is gone and its source is back: the index takes both as they now are.
void indexUnfiled(const std::shared_ptr<archive::ArchiveIndex>& archive,
                  const filing::FiledReceipt& filed);

}  // namespace quillory::screen
