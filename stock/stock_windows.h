#pragma once
// Makes the stock windows known to the windows of other folders that open them.
namespace stock {
void registerStockWindows();
}
