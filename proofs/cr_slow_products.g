# The slow path's terms are exact.  r, the number of at most 25 significant bits nearest
# to the estimate x~ (Veltkamp's splitting), lies within a factor 1 +- 2^-24 of x~, which
# is in [2^-555, 2^556] (cr_range_quotients.g): r is in the format float<25, -600> and at
# most 2^557 in magnitude.  c_high is c with the low 12 bits of its 23-bit fraction field
# cleared, which is c truncated to 12 significant bits and to a multiple of 2^-137
# (subnormal c): float<12, -137, zr>(c).  Then r c, c_low = c - c_high, (r c) c_high and
# (r c) c_low are exact at 64 bits (49, 12, 61 and 61 bits), and every term is at most
# 2^813, so the error-free additions that sum them cannot overflow.  The same holds for d
# in place of c.  c_low is a binary64 value too, which is how the slow path keeps it.  The
# assembly forms the same terms as r (c c_high) and r (c c_low): c c_high and c c_low (36
# bits at most) are exact at 64 bits and in binary64, as which it stores them, and their
# products by r (61 bits at most) are exact at 64 bits.  The slow path rounds to nearest;
# exactness does not depend on the mode.
@r32 = float<ieee_32, ne>;
@rnd = float<64, -16445, ne>;
@dbl = float<53, -1074, ne>;
@boundary = float<25, -600, ne>;
@high = float<12, -137, zr>;

c  = r32(c_);
r  = boundary(r_);
rc = r * c;
ch = high(c);
cl = c - ch;

cch = c * ch;
ccl = c * cl;

{ |c| <= 0x1.fffffep127 /\ |r| <= 1b557 ->
  rnd(rc) - rc in [0,0] /\ rnd(cl) - cl in [0,0] /\ dbl(cl) - cl in [0,0]
  /\ rnd(rc * ch) - rc * ch in [0,0] /\ rnd(rc * cl) - rc * cl in [0,0]
  /\ |rc| <= 1b685 /\ |rc * ch| <= 1b813 /\ |rc * cl| <= 1b813
  /\ rnd(cch) - cch in [0,0] /\ dbl(cch) - cch in [0,0]
  /\ rnd(ccl) - ccl in [0,0] /\ dbl(ccl) - ccl in [0,0]
  /\ rnd(r * cch) - r * cch in [0,0] /\ rnd(r * ccl) - r * ccl in [0,0]
}

# c_low has at most 12 significant bits because it is below c_high's last bit and a
# multiple of c's: Gappa sees that binade by binade.
$ c in (-1b128, -1b127, -1b126, -1b125, -1b124, -1b123, -1b122, -1b121, -1b120, -1b119, -1b118, -1b117, -1b116, -1b115, -1b114, -1b113, -1b112, -1b111, -1b110, -1b109, -1b108, -1b107, -1b106, -1b105, -1b104, -1b103, -1b102, -1b101, -1b100, -1b99, -1b98, -1b97, -1b96, -1b95, -1b94, -1b93, -1b92, -1b91, -1b90, -1b89, -1b88, -1b87, -1b86, -1b85, -1b84, -1b83, -1b82, -1b81, -1b80, -1b79, -1b78, -1b77, -1b76, -1b75, -1b74, -1b73, -1b72, -1b71, -1b70, -1b69, -1b68, -1b67, -1b66, -1b65, -1b64, -1b63, -1b62, -1b61, -1b60, -1b59, -1b58, -1b57, -1b56, -1b55, -1b54, -1b53, -1b52, -1b51, -1b50, -1b49, -1b48, -1b47, -1b46, -1b45, -1b44, -1b43, -1b42, -1b41, -1b40, -1b39, -1b38, -1b37, -1b36, -1b35, -1b34, -1b33, -1b32, -1b31, -1b30, -1b29, -1b28, -1b27, -1b26, -1b25, -1b24, -1b23, -1b22, -1b21, -1b20, -1b19, -1b18, -1b17, -1b16, -1b15, -1b14, -1b13, -1b12, -1b11, -1b10, -1b9, -1b8, -1b7, -1b6, -1b5, -1b4, -1b3, -1b2, -1b1, -1b0, -1b-1, -1b-2, -1b-3, -1b-4, -1b-5, -1b-6, -1b-7, -1b-8, -1b-9, -1b-10, -1b-11, -1b-12, -1b-13, -1b-14, -1b-15, -1b-16, -1b-17, -1b-18, -1b-19, -1b-20, -1b-21, -1b-22, -1b-23, -1b-24, -1b-25, -1b-26, -1b-27, -1b-28, -1b-29, -1b-30, -1b-31, -1b-32, -1b-33, -1b-34, -1b-35, -1b-36, -1b-37, -1b-38, -1b-39, -1b-40, -1b-41, -1b-42, -1b-43, -1b-44, -1b-45, -1b-46, -1b-47, -1b-48, -1b-49, -1b-50, -1b-51, -1b-52, -1b-53, -1b-54, -1b-55, -1b-56, -1b-57, -1b-58, -1b-59, -1b-60, -1b-61, -1b-62, -1b-63, -1b-64, -1b-65, -1b-66, -1b-67, -1b-68, -1b-69, -1b-70, -1b-71, -1b-72, -1b-73, -1b-74, -1b-75, -1b-76, -1b-77, -1b-78, -1b-79, -1b-80, -1b-81, -1b-82, -1b-83, -1b-84, -1b-85, -1b-86, -1b-87, -1b-88, -1b-89, -1b-90, -1b-91, -1b-92, -1b-93, -1b-94, -1b-95, -1b-96, -1b-97, -1b-98, -1b-99, -1b-100, -1b-101, -1b-102, -1b-103, -1b-104, -1b-105, -1b-106, -1b-107, -1b-108, -1b-109, -1b-110, -1b-111, -1b-112, -1b-113, -1b-114, -1b-115, -1b-116, -1b-117, -1b-118, -1b-119, -1b-120, -1b-121, -1b-122, -1b-123, -1b-124, -1b-125, -1b-126, 0, 1b-126, 1b-125, 1b-124, 1b-123, 1b-122, 1b-121, 1b-120, 1b-119, 1b-118, 1b-117, 1b-116, 1b-115, 1b-114, 1b-113, 1b-112, 1b-111, 1b-110, 1b-109, 1b-108, 1b-107, 1b-106, 1b-105, 1b-104, 1b-103, 1b-102, 1b-101, 1b-100, 1b-99, 1b-98, 1b-97, 1b-96, 1b-95, 1b-94, 1b-93, 1b-92, 1b-91, 1b-90, 1b-89, 1b-88, 1b-87, 1b-86, 1b-85, 1b-84, 1b-83, 1b-82, 1b-81, 1b-80, 1b-79, 1b-78, 1b-77, 1b-76, 1b-75, 1b-74, 1b-73, 1b-72, 1b-71, 1b-70, 1b-69, 1b-68, 1b-67, 1b-66, 1b-65, 1b-64, 1b-63, 1b-62, 1b-61, 1b-60, 1b-59, 1b-58, 1b-57, 1b-56, 1b-55, 1b-54, 1b-53, 1b-52, 1b-51, 1b-50, 1b-49, 1b-48, 1b-47, 1b-46, 1b-45, 1b-44, 1b-43, 1b-42, 1b-41, 1b-40, 1b-39, 1b-38, 1b-37, 1b-36, 1b-35, 1b-34, 1b-33, 1b-32, 1b-31, 1b-30, 1b-29, 1b-28, 1b-27, 1b-26, 1b-25, 1b-24, 1b-23, 1b-22, 1b-21, 1b-20, 1b-19, 1b-18, 1b-17, 1b-16, 1b-15, 1b-14, 1b-13, 1b-12, 1b-11, 1b-10, 1b-9, 1b-8, 1b-7, 1b-6, 1b-5, 1b-4, 1b-3, 1b-2, 1b-1, 1b0, 1b1, 1b2, 1b3, 1b4, 1b5, 1b6, 1b7, 1b8, 1b9, 1b10, 1b11, 1b12, 1b13, 1b14, 1b15, 1b16, 1b17, 1b18, 1b19, 1b20, 1b21, 1b22, 1b23, 1b24, 1b25, 1b26, 1b27, 1b28, 1b29, 1b30, 1b31, 1b32, 1b33, 1b34, 1b35, 1b36, 1b37, 1b38, 1b39, 1b40, 1b41, 1b42, 1b43, 1b44, 1b45, 1b46, 1b47, 1b48, 1b49, 1b50, 1b51, 1b52, 1b53, 1b54, 1b55, 1b56, 1b57, 1b58, 1b59, 1b60, 1b61, 1b62, 1b63, 1b64, 1b65, 1b66, 1b67, 1b68, 1b69, 1b70, 1b71, 1b72, 1b73, 1b74, 1b75, 1b76, 1b77, 1b78, 1b79, 1b80, 1b81, 1b82, 1b83, 1b84, 1b85, 1b86, 1b87, 1b88, 1b89, 1b90, 1b91, 1b92, 1b93, 1b94, 1b95, 1b96, 1b97, 1b98, 1b99, 1b100, 1b101, 1b102, 1b103, 1b104, 1b105, 1b106, 1b107, 1b108, 1b109, 1b110, 1b111, 1b112, 1b113, 1b114, 1b115, 1b116, 1b117, 1b118, 1b119, 1b120, 1b121, 1b122, 1b123, 1b124, 1b125, 1b126, 1b127, 1b128);
