/*
 * Defines the shared rule table; its entries start out null.
 */
#include "world/rule_services.h"

WorldRuleServices gWorldRuleServices;
