// Where a point falls in the shadow map, lifted along its normal so that a surface does
// not shadow itself.
uniform mat4 uLightViewProj;
uniform float uShadowOffset;  // world units along the normal
vec3 shadowCoord(vec3 world, vec3 normal) {
  return (uLightViewProj * vec4(world + normal * uShadowOffset, 1.0)).xyz * 0.5 + 0.5;
}
