#pragma once
// Test hooks of the tools' file writing (tools/common/tool_files.h). Only tests include this.

namespace toolfiles::testing {

// Makes a staged write fail as it would on a full disk: the one after `writesBefore` more that
// succeed (0: the next). One failure, then writing works again; -1 clears a pending failure.
void FailStagedWrite(int writesBefore);

}  // namespace toolfiles::testing
