#pragma once
// Tests that run the game on several data trees in one process: the next DirectoryInfo::GetTree
// reads "data\directories.xml" again.

void ForgetDirectoryTree();
