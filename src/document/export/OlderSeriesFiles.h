#pragma once
// A series written over a longer one leaves the longer one's higher-numbered files: found here,
// so that the export can say so and, when asked, remove them with the commit.

#include <string>
#include <vector>

// The files named as a series of this base and extension numbers them (base, the number as
// "%04d", extension) numbered nCount or more, in number order.
std::vector<std::string> FindOlderSeriesFiles(const std::string& strBaseName,
                                              const std::string& strExt, int nCount);

// "95 older files anim0005.png … anim0099.png remain", "1 older file anim0005.png remains".
std::string DescribeOlderSeriesFiles(const std::vector<std::string>& paths);
