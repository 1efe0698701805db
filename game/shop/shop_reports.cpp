// The shop's reports of a refused purchase and its card hover handlers.

#include "game/shop/shop_dialog.h"

namespace Game {

// The reports come with the info windows.
void ShopDialog::ReportMissingResources(const Handle<ObjectShopInfo>& /*item*/) {}
void ShopDialog::ReportNoWorkers(const Handle<ObjectShopInfo>& /*item*/) {}
void ShopDialog::OnItemEnter(Handle<ObjectShopInfo> /*item*/) {}
void ShopDialog::OnItemLeave(Handle<ObjectShopInfo> /*item*/) {}
void ShopDialog::UpdateProblemBar(float /*dt*/) {}
void ShopDialog::FadeOutInfoWindows() {}

}  // namespace Game
