#version 300 es
precision highp float;

// Every vertex moves sideways by the tube's curve at its world z, relative to the curve at the
// camera. Same expression order as the CPU's curve so both land on the same pixels.

in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;

uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixV;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;
uniform float _ZOffset;
uniform float _Bend;
uniform float _BendFreq;
uniform vec4 _CameraOffset;

out vec2 v_uv;
out vec4 v_color;
out float v_depth;

vec3 CalcOffset(float z) {
    float t = _BendFreq * 0.01 * (_ZOffset + z);
    float a = sin(t);
    float b = sin(0.57 * t);
    float c = sin(1.77 * t);
    float d = sin(0.31 * t);
    float x = _Bend * (1.0 + a * b * c - a * b + d);
    float y = _Bend * (b * c - a * d);
    return vec3(x, y, 0.0);
}

void main() {
    vec4 world = _ObjectToWorld * vec4(a_position, 1.0);
    vec3 offset = CalcOffset(world.z) - _CameraOffset.xyz;
    world.xy += offset.xy;
    gl_Position = _MatrixVP * world;
    v_depth = (_MatrixV * world).z;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
}
